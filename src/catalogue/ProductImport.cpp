// The product files of a brand's export ("America.txt", "Importa.txt", "Especial.txt")
// into `Produtos`, with each product's selling price. A single value that the database
// refuses is tolerated (the field stays unset, the row is written) and counted for the
// closing note of the run; a row that it refuses ends the pass with a message naming
// the line, like a refused reference row, the rows before it kept.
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
  if ((file.tipo == "A" && limpar && !db_.Execute("DELETE FROM \"Produtos\"", &why)) ||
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
    // Reading past the end (an empty file) ends the loop without a message; a read
    // error of the disk does not.
    if (!reader.ReadLine(&line)) return !reader.HasError() || readError();
    table.AddNew();
    WriteProduct(table, fields, file, limpar, factors, line);
    // The rows after a refused one are never imported, so the run must not look complete.
    if (!table.Update(&why)) {
      *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(counter_).arg(path, why);
      return false;
    }
    view_.SetMensagem(counter_);
    ++counter_;
    if (reader.AtEnd()) return !reader.HasError() || readError();
  }
}

void ImportRun::WriteProduct(Table& table, const ProductFields& f, const ProductFile& file, bool limpar,
                             const LineFactors& factors, QByteArrayView line) {
  // Every step may fail on its own; a failed step leaves its field as it was, is
  // counted, and the next step runs.
  auto text = [&](int field, QByteArrayView value) {
    const bool set = table.SetCp1252(field, value);
    if (!set) NoteRefused(table, field);
    return set;
  };
  text(f.tipo, file.tipo);
  const QByteArrayView linha = TrimSpaces(Column(line, 1, 4));
  const bool linhaSet = text(f.linha, linha);
  text(f.montadora, TrimSpaces(Column(line, 5, 3)));
  text(f.descricao, TrimSpaces(Column(line, 8, 45)));
  text(f.codigo, TrimSpaces(Column(line, 53, 8)));
  QByteArrayView priceText;
  if (file.tipo != "E") {
    text(f.pais, TrimSpaces(Column(line, 61, 7)));
    text(f.ano, TrimSpaces(Column(line, 68, 4)));
    text(f.observacao, TrimSpaces(Column(line, 72, 34)));
    const QByteArrayView date = Column(line, 106, 10);
    if (const auto read = ParseBrDate(AsStringView(date)); read && !table.SetDate(f.dataUltima, *read, date)) {
      NoteRefused(table, f.dataUltima);
    }
    priceText = Column(line, 446, 8);
  } else {
    priceText = Column(line, 61);
  }
  // The price is counted once a row, whichever of its steps the database refused.
  bool priceSet = true;
  if (const auto price = ReadNumericPrefix(AsStringView(priceText))) priceSet = table.SetNumber(f.preco, *price);
  // Each pricing step reads the price back from the row, as the database holds it.
  if (const auto read = table.Number(f.preco)) priceSet = table.SetNumber(f.preco, BasePrice(*read)) && priceSet;
  if (!limpar && linhaSet) {
    const auto entry = factors.constFind(LineKey(linha));
    if (entry != factors.cend() && entry.value()) {
      if (const auto base = table.Number(f.preco)) {
        priceSet = table.SetNumber(f.preco, FactorPrice(*base, *entry.value())) && priceSet;
      }
    }
  }
  if (!priceSet) NoteRefused(table, f.preco);
}

void ImportRun::NoteRefused(const Table& table, int field) {
  if (field >= 0 && field < table.FieldCount()) ++refused_[table.Field(field).name];
}

void ImportRun::ReportRefused() {
  if (refused_.isEmpty()) return;
  int total = 0;
  QStringList fields;
  for (auto it = refused_.cbegin(); it != refused_.cend(); ++it) {
    total += it.value();
    fields << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
  }
  view_.ShowMessage(ImportView::Icon::Information, texts::RefusedValues(total, fields.join(QStringLiteral(", "))));
}

}  // namespace catalogue
