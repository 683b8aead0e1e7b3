#pragma once
// An import run, in four steps. Build: both folders are read once (the Cromavel export,
// whose reference tables and products replace the catalogue's, then the Nuvarel export,
// whose products come after with their line factors) into a new catalogue in a work file
// beside the catalogue, every finding of the check gathered on the way (ExportCheck).
// Judge: the work file is compared with the catalogue (what is added, removed and
// repriced), as its rows are written. Decide: the view sees the findings and the judgement, and may ask the user.
// Swap: the work file takes the catalogue's place in one step, the catalogue kept as a
// copy; or it is thrown away and the catalogue stays byte for byte as it was. The same
// run, ending by throwing the work file away, is the check of the exports (CheckOnly).
// It talks to the user only through ImportView.
#include <QString>
#include <array>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/check/ExportCheck.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/store/WorkCatalogue.h"

namespace host {
class PrivateProfile;
}

namespace catalogue {

// The database file and the work file its new contents are built in ("CromNew.mdb", the
// name of the compaction's copy); bare names resolve in the working directory.
struct ImportFiles {
  QString database = QStringLiteral("Cromavel.mdb");
  QString compacted = QStringLiteral("CromNew.mdb");
};

class ImportRun {
 public:
  ImportRun(ImportView& view, host::PrivateProfile& settings, ImportFiles files = {});

  // The import as the import button runs it, over the folders of `TxCromavel` and
  // `TxNuvarel`. The run holds the catalogue's RunLock (waiting up to `lockWaitMs` for
  // another run or price save to end) up to the swap and the settings write, the view's
  // question included; its messages wait for the user only after the lock is let go.
  // True when the new catalogue is in place.
  bool Run(int lockWaitMs = RunLock::kDefaultWaitMs);

  // The same reading and judgement into a work file of its own in the temporary folder,
  // thrown away at the end: nothing beside the catalogue is touched and no lock is taken.
  // False when the reading could not run (`error` says why) or was stopped.
  bool CheckOnly(CheckSummary* summary, QString* error = nullptr);

  // True when the run stopped because the view asked it to (ImportView::CancelRequested).
  bool Cancelled() const { return cancelled_; }
  // True when the view, shown what the run built, chose not to import it.
  bool Declined() const { return declined_; }

  // The products each pass wrote (0: Cromavel, 1: Nuvarel).
  const std::array<qint64, 2>& ProductsWritten() const { return notes_.products; }
  // What the run built against the catalogue it replaced (or would replace).
  const ExpectedChanges& Changes() const { return summary_.changes; }

 private:
  bool RunLocked(int lockWaitMs);
  // The catalogue is there and may be replaced; refused before any work otherwise.
  bool ProbeCatalogue();
  // Build and judge: both folders into the work file, in one transaction.
  bool ReadExports(ExportCheck::Titles titles, QString* message);
  // Why a run that read to its end has no whole catalogue to put in place.
  QString Refusal() const;
  // A message for the user, shown once the run has let the catalogue go.
  void Say(ImportView::Icon icon, const QString& text) { said_.append({icon, text}); }
  // The closing note on the values refused during the run, when there were any.
  void ReportRefused();
  QString DatabaseName() const;

  // The new catalogue and the swap (ImportWayBack.cpp): the work file made from the
  // catalogue's schema, the cancel poll, and the swap that puts the work file in the
  // catalogue's place, the catalogue it replaces kept as the copy "Cromavel.bak".
  bool StartWorkFile(const QString& work, QString* message);
  bool SwapWorkFile(QString* message);
  bool StopRequested();
  void EndCancelled();
  bool cancelled_ = false;
  bool declined_ = false;
  WorkCatalogue work_;
  Database& db_ = work_.Db();  // the work file, where the rows are written
  QList<std::pair<ImportView::Icon, QString>> said_;

  ImportView& view_;
  host::PrivateProfile& settings_;
  ImportFiles files_;
  CheckSummary summary_;
  ReadNotes notes_;
  // For a check: the catalogue whose schema the work file takes instead of the
  // catalogue's (a new one, when it is missing or unusable), and why it was unusable.
  QString schemaFrom_, unusable_;
};

}  // namespace catalogue
