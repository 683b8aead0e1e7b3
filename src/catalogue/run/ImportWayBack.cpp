// The import run's new catalogue and its swap: the passes write into a work file made
// from the catalogue's schema; a cancel (polled once per row) throws the work file away
// and leaves the catalogue as it was, byte for byte; at the end the work file takes the
// catalogue's place in one step and the catalogue it replaces becomes the copy
// "Cromavel.bak", the way back from this import (the older copies move aside). A kill at
// any moment leaves the old catalogue or the new one, whole, and at worst a work file
// that the next run removes.
#include <QFileInfo>

#include "catalogue/history/History.h"
#include "catalogue/history/Replace.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/Schema.h"

namespace catalogue {

bool ImportRun::StartWorkFile(const QString& work, QString* message) {
  QString why;
  const QString schema = schemaFrom_.isEmpty() ? files_.database : schemaFrom_;
  if (!work_.Create(schema, work, RefilledTables(), &why) || !CheckImportTables(db_, &why)) {
    work_.Discard();
    *message = QStringLiteral("Não foi possível usar o banco de dados %1: %2.").arg(DatabaseName(), why);
    return false;
  }
  return !StopRequested();
}

bool ImportRun::SwapWorkFile(QString* message) {
  QString why;
  // What the new catalogue is: made by this import, told by its rows. The tables the
  // import refills are complete; the others come in Finish.
  history::Replacement r;
  r.work = work_.Path();
  r.made.made = {history::Event::Kind::Import, QDateTime::currentDateTime(), view_.TxCromavel(), view_.TxNuvarel()};
  r.made.productsPerBrand = notes_.products;
  r.made.digest = work_.RowsDigest(&why);  // taken as the rows were written
  // A complete run has emptied and refilled every one of them.
  for (const QString& table : RefilledTables()) work_.NoteRefilled(table);
  r.replacing = r.made.made;
  // No other program may write the catalogue from the copy of the tables the import
  // leaves alone until the new catalogue is in place; readers go on meanwhile.
  CatalogueHold hold;
  bool ok = !r.made.digest.isEmpty() && hold.Take(files_.database, &why) && work_.Finish(&why);
  if (ok) {
    Database made;
    // The rows of the refilled tables were counted as they were written.
    ok = made.Open(r.work, &why) && history::ReadContents(made, &r.made, &why, work_.WrittenRows());
  }
  history::Replaced replaced;
  if (ok) {
    CrashPoint("arquivo-novo-gravado");
    ok = history::ReplaceCatalogue(files_.database, &hold, r, &replaced, &why);
  }
  hold.Release();
  if (ok) ClearRunMark(files_.database);  // the mark of a run of an older program, if any
  if (!ok) {
    *message = QStringLiteral("O banco de dados %1 não foi substituído pelo novo e continua como estava: %2.")
                   .arg(DatabaseName(), why);
  } else if (!replaced.late.isEmpty()) {
    Say(ImportView::Icon::Information, QStringLiteral("O novo catálogo está em uso, mas %1.").arg(replaced.late));
  }
  return ok;
}

bool ImportRun::StopRequested() {
  if (!cancelled_ && view_.CancelRequested()) cancelled_ = true;
  return cancelled_;
}

void ImportRun::EndCancelled() {
  work_.Discard();
  view_.SetMensagemVisible(false);
  Say(ImportView::Icon::Information, QStringLiteral("Importação cancelada. O catálogo não foi alterado."));
}

}  // namespace catalogue
