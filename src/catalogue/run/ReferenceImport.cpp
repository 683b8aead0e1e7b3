// The reference tables of the catalogue (paint types, product lines, car makers), each
// rebuilt from one file of the Cromavel export: a code of N bytes, then the description.
#include <QStringList>

#include "catalogue/check/ExportShape.h"
#include "catalogue/exports/ExportLine.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/exports/LineReader.h"
#include "catalogue/exports/ReferenceRow.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/Table.h"

namespace catalogue {

struct ImportRun::ReferenceTable : ReferenceFile {
  QString title;
};

bool ImportRun::ImportReferenceTables(bool limpar, QString* message) {
  static const ReferenceTable kTables[] = {
      {kTiposFile, QStringLiteral("Importando tipos ...")},
      {kLinhasFile, QStringLiteral("Importando linhas ...")},
      {kMontadoraFile, QStringLiteral("Importando montadoras ...")},
  };
  for (const ReferenceTable& ref : kTables) {
    if (!ImportReference(ref, limpar, message)) return false;
  }
  return true;
}

bool ImportRun::ImportReference(const ReferenceTable& ref, bool limpar, QString* message) {
  ShowTitle(ref.title);
  // The folder comes from the box as it reads now, not from the pass's argument.
  const QString folder = limpar ? view_.TxCromavel() : view_.TxNuvarel();
  if (!limpar) return true;  // the second pass shows the title and leaves the table alone

  const QString path = FileInFolder(folder, ref.file);
  return ImportFile(
      path, ref.table, [&](LineReader& reader) { return FillReference(ref, reader, path, message); }, message);
}

bool ImportRun::FillReference(const ReferenceTable& ref, LineReader& reader, const QString& path,
                              QString* message) {
  QString why;
  const QByteArray clear = "DELETE FROM " + QuoteIdentifier(ref.table);
  Table table;
  if (!db_.Execute(clear.constData(), &why) || !table.Open(db_, ref.table, &why)) {
    *message = QStringLiteral("Não foi possível gravar a tabela %1: %2.").arg(ref.table, why);
    return false;
  }
  NoteEmptied(ref.table);
  const int codigo = table.FieldIndex(u"Codigo");
  const int descricao = table.FieldIndex(u"Descricao");
  counter_ = 1;
  auto lineError = [&](const QString& reason) {
    *message = QStringLiteral("Erro na linha %1 do arquivo %2: %3.").arg(counter_).arg(path, reason);
    return false;
  };
  // An empty file holds no record: the table stays empty.
  if (reader.AtEnd()) return !reader.HasError() || lineError(reader.ErrorString());
  // Judged as it is read: a file most of whose lines are out of the layout stops the pass.
  const ExportLayout layout = ReferenceLayout(ref);
  LayoutTally tally;
  tally.Start(layout, ReadFileEnds(path));
  QByteArrayView line;
  do {
    if (StopRequested()) return false;
    if (!reader.ReadLine(&line)) return lineError(reader.ErrorString());
    tally.Add(counter_, line);
    table.AddNew();
    if (!table.SetCp1252(codigo, ReferenceCode(line, ref.codeWidth), &why) ||
        !table.SetCp1252(descricao, ReferenceDescription(line, ref.codeWidth), &why) || !table.Update(&why)) {
      return lineError(why);
    }
    view_.SetMensagem(counter_);
    TellExpectedRows(view_, reader, counter_);
    CrashPoint(ref.table.toLatin1().constData(), counter_);
    ++counter_;
  } while (!reader.AtEnd());
  return (!reader.HasError() || lineError(reader.ErrorString())) && FitsItsLayout(tally, counter_ - 1, path, message);
}

}  // namespace catalogue
