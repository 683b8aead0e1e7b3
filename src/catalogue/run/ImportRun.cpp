#include "catalogue/run/ImportRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "catalogue/check/NotAnExport.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/history/History.h"
#include "catalogue/run/ImportView.h"
#include "catalogue/run/Texts.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/Schema.h"

namespace catalogue {

ImportRun::ImportRun(ImportView& view, host::PrivateProfile& settings, ImportFiles files)
    : view_(view), settings_(settings), files_(std::move(files)) {}

bool ImportRun::Run(int lockWaitMs) {
  said_.clear();
  const bool ok = RunLocked(lockWaitMs);
  view_.SetBusy(false);
  // The catalogue is free again: a price save or a run in another window goes on while
  // these wait for the user.
  for (const auto& [icon, text] : said_) view_.ShowMessage(icon, text);
  said_.clear();
  return ok;
}

bool ImportRun::RunLocked(int lockWaitMs) {
  // One run at a time on a catalogue, against other windows, tools and price saves,
  // until the new catalogue is in place and the folders are saved.
  RunLock lock(files_.database);
  QString why;
  view_.SetBusy(true);
  const bool locked = lock.Acquire(lockWaitMs, &why);
  view_.SetBusy(false);
  if (!locked) {
    Say(ImportView::Icon::Error, why);
    return false;
  }
  if (!ProbeCatalogue()) return false;
  view_.DisableAction();

  // Build and judge. What a run killed during its swap left is put in order first: a
  // copy half made goes, a catalogue it replaced joins the history.
  history::Settle(files_.database, false);
  QString message;
  if (!StartWorkFile(WorkFilePath(files_.database, files_.compacted), &message) ||
      !ReadExports(ExportCheck::Titles::Importing, &message)) {
    work_.Discard();
    if (cancelled_) {
      EndCancelled();
      return false;
    }
    Say(ImportView::Icon::Error, message);
    return false;
  }
  // Decide, from what was built: the view sees every finding and the judgement, and the
  // window asks when something needs a look. Nothing is read again after this.
  view_.SetBusy(false);
  const bool whole = notes_.Complete() && !summary_.CannotImport();
  const bool goesOn = view_.GoesOn(summary_);
  if (StopRequested()) {
    EndCancelled();
    return false;
  }
  if (!whole) {
    // A pass that stopped (a refused row, an unreadable file, an over-long line), a file
    // that is no export or one that is missing leaves the catalogue as it was: half an
    // export is not a catalogue. A view that showed the findings has said so already.
    work_.Discard();
    if (goesOn) Say(ImportView::Icon::Error, Refusal());
    return false;
  }
  if (!goesOn) {
    work_.Discard();
    declined_ = true;
    return false;
  }

  // Swap. After a question the work shows again, the action button idle until it ends.
  view_.DisableAction();
  view_.SetBusy(true);
  view_.ShowProgress();
  view_.SetMensagemVisible(false);
  view_.SetLabel(texts::kCompacting);
  QString swapWhy;
  if (!SwapWorkFile(&swapWhy)) {
    work_.Discard();
    Say(ImportView::Icon::Error, swapWhy);
    return false;
  }
  // Only a run that completed remembers its folders; a settings write that fails loses
  // only them, and the run goes on, saying so after its success.
  QString notSaved;
  const bool foldersSaved = WriteSourceFolders(settings_, {view_.TxCromavel(), view_.TxNuvarel()}, &notSaved);
  view_.SetMensagemVisible(false);
  view_.SetLabel(texts::kSuccess);
  Say(ImportView::Icon::Information, texts::kSuccess);
  if (!foldersSaved) Say(ImportView::Icon::Error, notSaved);
  ReportRefused();
  return true;
}

bool ImportRun::CheckOnly(CheckSummary* summary, QString* error) {
  QTemporaryDir dir;
  if (!dir.isValid()) {
    if (error)
      *error = QStringLiteral("não foi possível criar uma pasta temporária em %1")
                   .arg(QDir::toNativeSeparators(QDir::tempPath()));
    return false;
  }
  QString message;
  const QString work = dir.filePath(QStringLiteral("Verificacao.mdb"));
  bool ok = IsCatalogueFile(files_.database) && StartWorkFile(work, &message);
  if (!ok) {
    // A catalogue that is missing or unusable: the rows are checked against the tables of
    // a new one, and compared with nothing.
    if (IsCatalogueFile(files_.database)) unusable_ = message;
    schemaFrom_ = dir.filePath(QStringLiteral("Novo.mdb"));
    ok = CreateCatalogue(schemaFrom_, &message) && StartWorkFile(work, &message);
  }
  ok = ok && ReadExports(ExportCheck::Titles::Checking, &message);
  work_.Discard();
  *summary = summary_;
  if (!ok && error) *error = message;
  return ok;
}

QString ImportRun::DatabaseName() const { return QFileInfo(files_.database).fileName(); }

bool ImportRun::ProbeCatalogue() {
  // Looked at, not opened: only the database engine ever opens the catalogue's file.
  view_.ProcessEvents();
  if (!IsCatalogueFile(files_.database)) {
    Say(ImportView::Icon::Error, texts::DatabaseMissing(DatabaseName()));
    return false;
  }
  // A catalogue its owner made read-only, or a folder where the swap cannot be made, is
  // refused before any work.
  QString why;
  if (!CatalogueMayBeReplaced(files_.database, &why)) {
    Say(ImportView::Icon::Error, why);
    return false;
  }
  return true;
}

bool ImportRun::ReadExports(ExportCheck::Titles titles, QString* message) {
  // One transaction for both folders: the work file has no journal on disk and no flush
  // per commit, and a transaction lets its pages reach the file in long runs.
  QString why;
  if (!db_.Begin(&why)) {
    *message = QStringLiteral("Não foi possível gravar no banco de dados %1: %2.").arg(DatabaseName(), why);
    return false;
  }
  ExportCheck reader(files_.database, &view_, titles);
  reader.SetSink([this](const Finding& f) { view_.Found(f); });
  if (!unusable_.isEmpty()) reader.SetUnusableCatalogue(unusable_);
  const bool ok = reader.Run(view_.TxCromavel(), view_.TxNuvarel(), db_, &summary_, &notes_, &why);
  if (!ok) {
    cancelled_ = cancelled_ || reader.Cancelled();
    *message = QStringLiteral("Não foi possível ler as exportações: %1.").arg(why);
    return false;
  }
  if (!db_.Commit(&why)) {
    *message = QStringLiteral("Não foi possível gravar no banco de dados %1: %2.").arg(DatabaseName(), why);
    return false;
  }
  return !StopRequested();
}

QString ImportRun::Refusal() const {
  if (!notes_.missing.isEmpty())
    return texts::kExportsMissing + QStringLiteral("\n\n") + notes_.missing.join(QStringLiteral("\n\n"));
  // As the reading met them: another program's document or the other brand's export is
  // known before a line is read, a file out of its layout only at its end, after the
  // line that stopped the run, if one did.
  const bool known = std::any_of(notes_.foreign.begin(), notes_.foreign.end(),
                                 [](const ForeignFile& f) { return f.kind != FindingKind::NotAnExport; });
  const QString why = known || notes_.stop.isEmpty() ? ImportRefusal(notes_.foreign) : notes_.stop;
  return why + QStringLiteral("\n\n") + texts::kCatalogueUnchanged;
}

void ImportRun::ReportRefused() {
  if (notes_.refusedValues.isEmpty()) return;
  int total = 0;
  QStringList fields;
  for (auto it = notes_.refusedValues.cbegin(); it != notes_.refusedValues.cend(); ++it) {
    total += it.value();
    fields << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
  }
  Say(ImportView::Icon::Information, texts::RefusedValues(total, fields.join(QStringLiteral(", "))));
}

}  // namespace catalogue
