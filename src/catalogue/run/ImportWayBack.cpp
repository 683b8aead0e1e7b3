// The import run's way back: before its first table is touched the run keeps a copy of
// the catalogue and leaves its mark beside it; a cancel (polled once per row) puts the
// copy back; a completed run removes the mark. With the copy in place each pass writes
// its tables in one transaction. A run that is killed keeps the mark, so
// the next start can say that the catalogue may be half imported and how to restore it.
#include <QFileInfo>

#include "catalogue/run/Backup.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/run/RunMark.h"

namespace catalogue {

bool ImportRun::KeepWayBack(QString* message) {
  if (wayBackKept_) return true;
  // After a run that did not finish the catalogue may be half imported: the copy from
  // before that run stays the way back instead of being replaced by a copy of the half.
  olderCopyKept_ = HasRunMark(files_.database) && QFileInfo(BackupPath(files_.database)).isFile();
  QString why;
  if (!olderCopyKept_ && !MakeBackup(files_.database, &why)) {
    *message = QStringLiteral("Não foi possível guardar a cópia do banco de dados %1 antes da importação: %2. "
                              "O catálogo não foi alterado.")
                   .arg(DatabaseName(), why);
    return false;
  }
  // A cancel that came while the copy was made stops the run before anything changes.
  if (StopRequested()) return false;
  if (!PutRunMark(files_.database, &why)) {
    *message = QStringLiteral("Não foi possível marcar o início da importação: %1. O catálogo não foi alterado.")
                   .arg(why);
    return false;
  }
  wayBackKept_ = true;
  return true;
}

// One transaction for all the tables of a pass rather than one per table: a commit costs
// about five flushes to the disk (journal, catalogue, folder), and nine of them were most
// of what the run paid over a plain bulk load. The catalogue stays as safe as before, the
// engine's rollback journal (synchronous FULL) still guards every page it overwrites,
// so a kill or a power loss at any moment leaves it whole: as it was before the pass.
// What a kill may now undo is the whole pass instead of the table being written, and
// that state was never a complete catalogue anyway: the mark says so and the copy taken
// before the run puts back the one that was. The rows written before a refusal still
// stay: the transaction is committed on every way out.
bool ImportRun::BeginPassWrites(QString* message) {
  QString why;
  // The engine as packaged here overwrites every freed page with zeros, which makes the
  // emptying of a large `Produtos` copy each of its pages to the journal first. The old
  // rows are no secret (the copy beside the catalogue holds them all) and the compaction
  // at the end of the run leaves no free page behind.
  db_.Execute("PRAGMA secure_delete = OFF");
  if (db_.Begin(&why)) return true;
  *message = QStringLiteral("Não foi possível gravar no banco de dados %1: %2.").arg(DatabaseName(), why);
  return false;
}

// The emptied `Produtos` is committed before it is filled again: pages freed by an
// earlier transaction are reused without a copy in the journal (they hold nothing the
// catalogue needs), where pages freed in the same transaction must be copied first. A
// kill after this commit leaves a whole catalogue with an empty `Produtos`: not one to
// keep, but the mark is on disk and the copy puts back the catalogue from before the run.
bool ImportRun::SettleEmptiedTable(QString* why) {
  if (!db_.InTransaction()) return true;
  return db_.Commit(why) && db_.Begin(why);
}

bool ImportRun::EndPassWrites(bool ok, QString* message) {
  QString why;
  if (db_.InTransaction() && !db_.Commit(&why) && ok) {
    *message = QStringLiteral("Não foi possível gravar no banco de dados %1: %2.").arg(DatabaseName(), why);
    return false;
  }
  return ok;
}

bool ImportRun::StopRequested() {
  if (!cancelled_ && view_.CancelRequested()) cancelled_ = true;
  return cancelled_;
}

bool ImportRun::EndCancelled() {
  view_.SetMensagemVisible(false);
  if (!wayBackKept_) {
    view_.ShowMessage(ImportView::Icon::Information, QStringLiteral("Importação cancelada. O catálogo não foi alterado."));
    return false;
  }
  BackupSummary restored;
  QString why;
  if (!RestoreBackup(files_.database, &restored, &why)) {
    view_.ShowMessage(ImportView::Icon::Error,
                      QStringLiteral("Importação cancelada, mas o catálogo não pôde ser restaurado: %1. "
                                     "Para restaurá-lo, execute na pasta do catálogo: cromavel restore")
                          .arg(why));
    return false;
  }
  view_.ShowMessage(ImportView::Icon::Information,
                    QStringLiteral("Importação cancelada. O catálogo foi restaurado como estava antes %1 "
                                   "(cópia de %2).")
                        .arg(olderCopyKept_ ? QStringLiteral("da importação que não terminou")
                                            : QStringLiteral("da importação"),
                             FormatBackupDate(restored.made)));
  return false;
}

void ImportRun::FinishWayBack() { ClearRunMark(files_.database); }

}  // namespace catalogue
