// The product files of a brand's export ("America.txt", "Importa.txt", "Especial.txt")
// into `Produtos`, with each product's selling price. A single value that the database
// refuses is tolerated (the field stays unset, the row is written) and counted for the
// closing note of the run; a row that it refuses ends the pass with a message naming
// the line, like a refused reference row, the rows before it kept.
#include <QStringList>

#include "catalogue/check/ExportShape.h"
#include "catalogue/exports/ExportLine.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/pricing/Pricing.h"
#include "catalogue/exports/ProductRow.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/Table.h"
#include "catalogue/run/Texts.h"

namespace catalogue {

struct ImportRun::ProductFile {
  QByteArray tipo;
  QString arquivo;
  QString quem;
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
  LayoutTally tally;
  tally.Start(FactorLayout(), ReadFileEnds(path));
  qint32 number = 1;
  QByteArrayView line;
  while (!reader.AtEnd()) {
    if (!reader.ReadLine(&line)) break;
    tally.Add(number, line);
    // The first factor of a line code counts; a later line with the same code is ignored.
    const FactorLine entry = ReadFactorLine(line);
    const quint64 key = LineKey(entry.code);
    if (!factors->contains(key)) factors->insert(key, ParseLineFactor(AsStringView(entry.text)));
    ++number;
  }
  if (reader.HasError()) {
    *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(number).arg(path, reader.ErrorString());
    return false;
  }
  return FitsItsLayout(tally, number - 1, path, message);
}

bool ImportRun::ImportaProdutos(const ProductFile& file, bool limpar, QString* message) {
  ShowTitle(texts::ProductsTitle(file.quem));
  const QString folder = limpar ? view_.TxCromavel() : view_.TxNuvarel();

  // The line factors apply on the second pass only, read anew for each product file.
  LineFactors factors;
  if (!limpar) {
    const QString factorPath = FileInFolder(folder, QStringLiteral("v_preco.txt"));
    if (ExisteArquivo(factorPath) && !LoadLineFactors(factorPath, &factors, message)) return false;
  }

  const QString path = FileInFolder(folder, file.arquivo);
  return ImportFile(
      path, QStringLiteral("Produtos"),
      [&](LineReader& reader) { return FillProducts(file, limpar, factors, reader, path, message); }, message);
}

bool ImportRun::FillProducts(const ProductFile& file, bool limpar, const LineFactors& factors, LineReader& reader,
                             const QString& path, QString* message) {
  QString why;
  Table table;
  // The first pass empties the table before its first file only.
  const bool empties = file.tipo == "A" && limpar;
  if ((empties && !db_.Execute("DELETE FROM \"Produtos\"", &why)) || !table.Open(db_, QStringLiteral("Produtos"), &why)) {
    *message = QStringLiteral("Não foi possível gravar a tabela Produtos: %1.").arg(why);
    return false;
  }
  if (empties) NoteEmptied(QStringLiteral("Produtos"));
  const ProductFields fields = ProductFields::Find(table);
  // Judged as it is read: a file most of whose lines are out of the layout stops the pass.
  LayoutTally tally;
  tally.Start(ProductLayout(file.tipo == "E"), ReadFileEnds(path));

  auto readError = [&]() {
    *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(counter_).arg(path, reader.ErrorString());
    return false;
  };
  // The file read to its end: judged whole.
  auto fileEnds = [&] {
    return (!reader.HasError() || readError()) && FitsItsLayout(tally, counter_ - 1, path, message);
  };
  counter_ = 1;
  QByteArrayView line;
  for (;;) {
    if (StopRequested()) return false;
    // Reading past the end (an empty file) ends the loop without a message; a read
    // error of the disk does not.
    if (!reader.ReadLine(&line)) return fileEnds();
    tally.Add(counter_, line);
    table.AddNew();
    if (const std::uint32_t refused = WriteProductRow(table, fields, file.tipo, !limpar, factors, line))
      NoteRefused(table, fields, refused);
    // The rows after a refused one are never imported, so the run must not look complete.
    if (!table.Update(&why)) {
      *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(counter_).arg(path, why);
      return false;
    }
    ++productsWritten_[limpar ? 0 : 1];
    view_.SetMensagem(counter_);
    TellExpectedRows(view_, reader, counter_);
    CrashPoint(limpar ? "Produtos" : "Produtos-Nuvarel", counter_);
    ++counter_;
    if (reader.AtEnd()) return fileEnds();
  }
}

void ImportRun::NoteRefused(const Table& table, const ProductFields& fields, std::uint32_t refused) {
  for (int f = 0; f < kProductFieldCount; ++f) {
    const int field = fields[ProductField(f)];
    if ((refused & (1u << f)) && field >= 0 && field < table.FieldCount()) ++refused_[table.Field(field).name];
  }
}

void ImportRun::ReportRefused() {
  if (refused_.isEmpty()) return;
  int total = 0;
  QStringList fields;
  for (auto it = refused_.cbegin(); it != refused_.cend(); ++it) {
    total += it.value();
    fields << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
  }
  Say(ImportView::Icon::Information, texts::RefusedValues(total, fields.join(QStringLiteral(", "))));
}

}  // namespace catalogue
