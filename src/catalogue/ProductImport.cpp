// The product files of a brand's export ("America.txt", "Importa.txt", "Especial.txt")
// into `Produtos`, with each product's selling price. Unlike the reference tables, the
// record loop tolerates failures: a field the database refuses stays unset, and a row it
// refuses ends the file silently, the rows before it kept.
#include <QStringList>

#include "catalogue/ExportLine.h"
#include "catalogue/ImportRun.h"
#include "catalogue/ImportView.h"
#include "catalogue/LineReader.h"
#include "catalogue/Pricing.h"
#include "catalogue/BrLocale.h"
#include "catalogue/Table.h"
#include "catalogue/Texts.h"
#include "host/core/Cp1252.h"

namespace catalogue {
namespace {

// A line code of up to four bytes, upper case, as one number: its length, then its
// bytes. Longer texts never match a code.
quint64 LineKey(QByteArrayView code) {
  if (code.size() > 4) return ~quint64{0};
  quint64 key = static_cast<quint64>(code.size());
  for (const char c : code) key = (key << 8) | host::Cp1252::ToUpper(static_cast<unsigned char>(c));
  return key;
}

}  // namespace

struct ImportRun::ProductFile {
  QByteArray tipo;
  QString arquivo;
  QString quem;
};

struct ImportRun::ProductFields {
  int tipo, linha, montadora, descricao, codigo, pais, ano, observacao, dataUltima, preco;
};

bool ImportRun::ImportProductFiles(bool limpar, QString* message) {
  static const ProductFile kFiles[] = {
      {"A", QStringLiteral("America.txt"), QStringLiteral("América do Sul")},
      {"I", QStringLiteral("Importa.txt"), QStringLiteral("Importados")},
      {"E", QStringLiteral("Especial.txt"), QStringLiteral("Especiais")},
  };
  for (const ProductFile& file : kFiles) {
    if (!ImportaProdutos(file, limpar, message)) return false;
  }
  return true;
}

bool ImportRun::LoadLineFactors(const QString& path, LineFactors* factors, QString* message) {
  LineReader reader;
  QString why;
  if (!reader.Open(path, &why)) {
    *message = QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(path, why);
    return false;
  }
  qint32 number = 1;
  QByteArrayView line;
  while (!reader.AtEnd()) {
    if (!reader.ReadLine(&line)) break;
    // The first factor of a line code counts; a later line with the same code is ignored.
    const quint64 key = LineKey(TrimSpaces(Column(line, 2, 4)));
    if (!factors->contains(key)) factors->insert(key, ParseLineFactor(AsStringView(Column(line, 22, 5))));
    ++number;
  }
  if (reader.HasError()) {
    *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(number).arg(path, reader.ErrorString());
    return false;
  }
  return true;
}

bool ImportRun::ImportaProdutos(const ProductFile& file, bool limpar, QString* message) {
  ShowTitle(texts::ProductsTitle(file.quem));
  const QString folder = limpar ? view_.TxCromavel() : view_.TxNuvarel();

  // The line factors apply on the second pass only, read anew for each product file.
  LineFactors factors;
  if (!limpar) {
    const QString factorPath = folder + QStringLiteral("v_preco.txt");
    if (ExisteArquivo(factorPath) && !LoadLineFactors(factorPath, &factors, message)) return false;
  }

  const QString path = folder + file.arquivo;
  return ImportFile(
      path, QStringLiteral("Produtos"),
      [&](LineReader& reader) { return FillProducts(file, limpar, factors, reader, path, message); }, message);
}

bool ImportRun::FillProducts(const ProductFile& file, bool limpar, const LineFactors& factors, LineReader& reader,
                             const QString& path, QString* message) {
  QString why;
  Table table;
  // The first pass empties the table before its first file only.
  if ((file.tipo == "A" && limpar && !(db_.Execute("DELETE FROM \"Produtos\"", &why) && SettleEmptiedTable(&why))) ||
      !table.Open(db_, QStringLiteral("Produtos"), &why)) {
    *message = QStringLiteral("Não foi possível gravar a tabela Produtos: %1.").arg(why);
    return false;
  }
  const ProductFields fields{table.FieldIndex(u"Tipo"),       table.FieldIndex(u"Linha"),
                             table.FieldIndex(u"Montadora"),  table.FieldIndex(u"Descricao"),
                             table.FieldIndex(u"Codigo"),     table.FieldIndex(u"Pais"),
                             table.FieldIndex(u"Ano"),        table.FieldIndex(u"Observacao"),
                             table.FieldIndex(u"DataUltima"), table.FieldIndex(u"Preco")};

  auto readError = [&]() {
    *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(counter_).arg(path, reader.ErrorString());
    return false;
  };
  counter_ = 1;
  QByteArrayView line;
  for (;;) {
    if (StopRequested()) return false;
    // Reading past the end (an empty file) ends the loop without a message; a read
    // error of the disk does not.
    if (!reader.ReadLine(&line)) return !reader.HasError() || readError();
    table.AddNew();
    WriteProduct(table, fields, file, limpar, factors, line);
    // A refused row ends the file without a message, once the next line has been read.
    const bool written = table.Update();
    view_.SetMensagem(counter_);
    ++counter_;
    if (reader.AtEnd()) return !reader.HasError() || readError();
    if (!written) {
      if (!reader.ReadLine(&line) && reader.HasError()) return readError();
      return true;
    }
  }
}

void ImportRun::WriteProduct(Table& table, const ProductFields& f, const ProductFile& file, bool limpar,
                             const LineFactors& factors, QByteArrayView line) {
  // Every step may fail on its own; a failed step leaves its field unset and the next
  // step runs.
  table.SetCp1252(f.tipo, file.tipo);
  const QByteArrayView linha = TrimSpaces(Column(line, 1, 4));
  const bool linhaSet = table.SetCp1252(f.linha, linha);
  table.SetCp1252(f.montadora, TrimSpaces(Column(line, 5, 3)));
  table.SetCp1252(f.descricao, TrimSpaces(Column(line, 8, 45)));
  table.SetCp1252(f.codigo, TrimSpaces(Column(line, 53, 8)));
  QByteArrayView priceText;
  if (file.tipo != "E") {
    table.SetCp1252(f.pais, TrimSpaces(Column(line, 61, 7)));
    table.SetCp1252(f.ano, TrimSpaces(Column(line, 68, 4)));
    table.SetCp1252(f.observacao, TrimSpaces(Column(line, 72, 34)));
    const QByteArrayView date = Column(line, 106, 10);
    if (const auto read = ParseBrDate(AsStringView(date))) table.SetDate(f.dataUltima, *read, date);
    priceText = Column(line, 446, 8);
  } else {
    priceText = Column(line, 61);
  }
  if (const auto price = ReadNumericPrefix(AsStringView(priceText))) table.SetNumber(f.preco, *price);
  // Each pricing step reads the price back from the row, as the database holds it.
  if (const auto read = table.Number(f.preco)) table.SetNumber(f.preco, BasePrice(*read));
  if (!limpar && linhaSet) {
    const auto entry = factors.constFind(LineKey(linha));
    if (entry != factors.cend() && entry.value()) {
      if (const auto base = table.Number(f.preco)) table.SetNumber(f.preco, FactorPrice(*base, *entry.value()));
    }
  }
}

}  // namespace catalogue
