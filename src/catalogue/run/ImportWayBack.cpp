// The import run's new catalogue and its swap: the passes write into a work file made
// from the catalogue's schema; a cancel (polled once per row) throws the work file away
// and leaves the catalogue as it was, byte for byte; at the end the work file takes the
// catalogue's place in one step and the catalogue it replaces becomes the copy
// "Cromavel.bak", the way back from this import (the older copies move aside). A kill at
// any moment leaves the old catalogue or the new one, whole, and at worst a work file
// that the next run removes.
#include <QFileInfo>

#include "catalogue/history/History.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/Schema.h"

namespace catalogue {

namespace {
const QStringList kRefilledTables = {QStringLiteral("Tipos"), QStringLiteral("Linhas"), QStringLiteral("Montadora"),
                                     QStringLiteral("Produtos")};
}

bool ImportRun::StartWorkFile(QString* message) {
  QString why;
  const QString work = WorkFilePath(files_.database, files_.compacted);
  // A copy left half made by a run killed during the swap belongs to nobody.
  QFile::remove(BackupPath(files_.database) + QStringLiteral(".tmp"));
  if (!work_.Create(files_.database, work, kRefilledTables, &why) || !CheckImportTables(db_, &why)) {
    work_.Discard();
    *message = QStringLiteral("Não foi possível usar o banco de dados %1: %2.").arg(DatabaseName(), why);
    return false;
  }
  return !StopRequested();
}

// One transaction for all the tables of a pass: the work file has no journal on disk
// and no flush per commit, and a transaction lets its pages reach the file in long runs.
// The rows written before a refusal stay: the transaction is committed on every way out.
bool ImportRun::BeginPassWrites(QString* message) {
  QString why;
  if (db_.Begin(&why)) return true;
  *message = QStringLiteral("Não foi possível gravar no banco de dados %1: %2.").arg(DatabaseName(), why);
  return false;
}

bool ImportRun::EndPassWrites(bool ok, QString* message) {
  QString why;
  if (db_.InTransaction() && !db_.Commit(&why) && ok) {
    *message = QStringLiteral("Não foi possível gravar no banco de dados %1: %2.").arg(DatabaseName(), why);
    return false;
  }
  return ok;
}

bool ImportRun::SwapWorkFile(QString* message) {
  QString why;
  // The catalogue this import replaces joins the history, told by this import.
  history::KeptBy keptBy;
  keptBy.when = QDateTime::currentDateTime();
  keptBy.cromavelFolder = view_.TxCromavel();
  keptBy.nuvarelFolder = view_.TxNuvarel();
  // No other program may write the catalogue between the copy of the tables the import
  // leaves alone and the swap; readers go on reading the old catalogue meanwhile.
  CatalogueHold hold;
  bool ok = hold.Take(files_.database, &why) && work_.Finish(&why);
  if (ok) {
    CrashPoint("arquivo-novo-gravado");
    ok = SwapIn(files_.database, work_.Path(), BackupPath(files_.database), &hold, &why,
                history::Keeper(files_.database, keptBy));
  }
  hold.Release();
  if (ok) ClearRunMark(files_.database);  // the mark of a run of an older program, if any
  if (!ok) {
    *message = QStringLiteral("O banco de dados %1 não foi substituído pelo novo e continua como estava: %2.")
                   .arg(DatabaseName(), why);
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
