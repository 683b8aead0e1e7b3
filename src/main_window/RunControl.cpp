#include "main_window/RunControl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QWidget>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/history/Description.h"
#include "catalogue/history/History.h"
#include "catalogue/history/HistoryRestore.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"
#include "catalogue/run/Texts.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/store/PackagingPrices.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Messages.h"
#include "main_window/CheckDialog.h"
#include "main_window/HistoryPage.h"
#include "main_window/ImportThread.h"
#include "main_window/ProgressLabels.h"
#include "main_window/RunAnnouncer.h"
#include "main_window/SuccessBox.h"

namespace {

const QString kFileInOtherProgram = QStringLiteral(
    "O arquivo %1 está aberto em outro programa e não pode ser substituído enquanto estiver aberto.\n\n"
    "Feche esse programa e clique em Tentar de novo, ou clique em Cancelar para desistir.");

// The question asked when the system cannot replace a file that another program holds
// open, from whichever thread the work runs on.
catalogue::InUseQuestion AskInWindow(QWidget* window) {
  return [window](const QString& path) {
    bool retry = false;
    const auto ask = [&] {
      retry = host::Messages::Current().AskRetry(window, kFileInOtherProgram.arg(QDir::toNativeSeparators(path)),
                                                 host::ApplicationTitle());
    };
    if (QThread::currentThread() == window->thread())
      ask();
    else
      QMetaObject::invokeMethod(window, ask, Qt::BlockingQueuedConnection);
    return retry;
  };
}

}  // namespace

// --- the runs' view of the window ---

class RunControl::WindowView : public catalogue::ImportView {
 public:
  explicit WindowView(RunControl& c) : c_(c), parts_(c.parts_) {
    report_.reportFolder = QFileInfo(parts_.files->database).absolutePath();
  }

  void SetTitulo(const QString& text) override { parts_.progress->SetTitulo(text); }
  void SetLabel(const QString& text) override { parts_.progress->SetLabel(text); }
  void ShowProgress() override {
    parts_.progress->Show();
    parts_.window->update();
  }
  // Reaches the window a few dozen times a second, not once a row (ImportThread.h).
  void SetMensagem(int counter) override { parts_.progress->SetMensagem(counter); }
  void SetMensagemVisible(bool visible) override { parts_.progress->SetMensagemVisible(visible); }
  void SetBusy(bool busy) override { parts_.window->setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor); }
  void ShowMessage(Icon icon, const QString& text) override {
    // The success box of a complete import says what it did and offers the changes.
    if (icon == Icon::Information && text == catalogue::texts::kSuccess && run) {
      return success_box::Show(parts_.window, parts_.files->database, run->ProductsWritten());
    }
    host::Messages::Current().Show(parts_.window, text,
                                   icon == Icon::Error ? host::MessageIcon::Error : host::MessageIcon::Information,
                                   host::ApplicationTitle());
  }
  void ProcessEvents() override {}
  QString TxCromavel() const override { return parts_.cromavel->text(); }
  QString TxNuvarel() const override { return parts_.nuvarel->text(); }
  // For the length of the run: the window gives the button back once the work is over.
  void DisableAction() override { parts_.button->setEnabled(false); }
  // Set by the close on the window's thread, read by the run's own; while the user is
  // asked whether to stop, the run waits here for the answer.
  bool CancelRequested() override {
    if (c_.asking_.load()) {
      std::unique_lock<std::mutex> lock(c_.askMutex_);
      c_.answered_.wait(lock, [this] { return !c_.asking_.load(); });
    }
    return c_.cancelRun_.load();
  }
  // On the run's thread, before the question: kept for the dialog and its report.
  void Found(const catalogue::Finding& finding) override { report_.Add(finding); }
  // What the run built, before the swap: exports in which nothing would be refused, lost
  // or changed too much go straight on; otherwise the user answers the check's dialog,
  // which offers no import of files that cannot be one.
  bool GoesOn(const catalogue::CheckSummary& summary) override {
    report_.summary = summary;
    if (CancelRequested()) return false;
    if (!summary.WouldRefuseOrLose()) return true;
    const bool anyway =
        check_dialog::CheckQuestion::Current().Ask(parts_.window, report_) == check_dialog::Answer::ImportAnyway;
    // Nor does an import go on after the window was closed behind the question.
    return anyway && !summary.CannotImport() && !CancelRequested();
  }

  // The run being shown, read while its thread waits for a message box.
  const catalogue::ImportRun* run = nullptr;

 private:
  RunControl& c_;
  Parts& parts_;
  check_dialog::CheckReport report_;
};

RunControl::RunControl(Parts parts) : parts_(parts) {}
RunControl::~RunControl() = default;

void RunControl::Import() {
  // The run lets the window handle input; a second click must not start a run inside it.
  if (importing_) return;
  importing_ = true;
  cancelRun_ = false;
  {
    WindowView view(*this);
    // Once the work is over, before any box or question: the button works again (for a
    // price save or the next import, each under the catalogue's run lock, which the run
    // lets go before its boxes) and the labels keep only what is true.
    const auto workOver = [this] {
      parts_.button->setEnabled(true);
      parts_.progress->WorkOver();
    };
    RunAnnouncer announced(view, {parts_.window, parts_.tabs, parts_.button, parts_.counter, workOver});
    announced.BeginRun();
    // Where the system cannot replace a catalogue that another program holds open, the
    // user may close that program and try again; the run asks from its own thread.
    catalogue::AskWhileInUse inUse(AskInWindow(parts_.window));
    import_thread::Run(*parts_.window, announced, [&](catalogue::ImportView& onThread) {
      catalogue::ImportRun run(onThread, *parts_.settings, *parts_.files);
      view.run = &run;
      const bool ok = run.Run();
      view.run = nullptr;
      return ok;
    });
  }
  importing_ = false;
  // The user closed the window during the run: once the user has read that the
  // catalogue is as it was, the window closes.
  if (cancelRun_) parts_.window->close();
}

void RunControl::Restore(int number) {
  if (importing_) return;
  const QString& database = parts_.files->database;
  const QList<catalogue::history::Entry> entries = catalogue::history::List(database);
  if (number < 1 || number > entries.size()) return parts_.history->Refresh(database);
  const catalogue::history::Entry entry = entries[number - 1];
  // What comes back and what stays: a restore undoes an import, not the prices saved since.
  catalogue::PackagingPrices now;
  const QString stays = catalogue::LoadPackagingPrices(database, &now)
                            ? catalogue::history::PackagingText(now)
                            : QStringLiteral("os que estiverem no catálogo");
  const QString question =
      QStringLiteral("Restaurar a cópia %1, substituída em %2?\n\nVolta %3.\n\nFicam os preços de embalagem de "
                     "agora (%4).\n\nO catálogo atual será guardado no histórico, e a restauração poderá ser desfeita.")
          .arg(number)
          .arg(catalogue::FormatBackupDate(entry.replacedBy.when), catalogue::history::ComesBackText(entry.facts), stays);
  if (!host::Messages::Current().Confirm(parts_.window, question, host::ApplicationTitle(),
                                         QStringLiteral("&Restaurar")))
    return;
  QString why;
  bool ok = false;
  catalogue::history::Restored restored;
  {
    // Off the window's thread, as an import: the copy of a large catalogue takes a while,
    // and the window keeps painting and answering meanwhile. Under the lock that imports
    // and saves take, let go before any box waits. The copy confirmed is the one put
    // back, found by what it holds; if a run changed the history meanwhile, it still is.
    importing_ = restoring_ = true;
    WindowView view(*this);
    catalogue::AskWhileInUse inUse(AskInWindow(parts_.window));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    import_thread::Run(*parts_.window, view, [&](catalogue::ImportView&) {
      catalogue::RunLock lock(database);
      ok = lock.Acquire(catalogue::RunLock::kDefaultWaitMs, &why) &&
           catalogue::history::Restore(database, entry, &restored, &why,
                                       QFileInfo(parts_.files->compacted).fileName());
      return ok;
    });
    QApplication::restoreOverrideCursor();
    importing_ = restoring_ = false;
  }
  parts_.history->Refresh(database);
  const auto show = [this](host::MessageIcon icon, const QString& text) {
    host::Messages::Current().Show(parts_.window, text, icon, host::ApplicationTitle());
  };
  if (!ok) {
    show(host::MessageIcon::Error, QStringLiteral("O catálogo não foi restaurado: %1.").arg(why));
  } else {
    QString text = QStringLiteral("Catálogo restaurado da cópia substituída em %1.\n\n%2")
                       .arg(catalogue::FormatBackupDate(entry.replacedBy.when),
                            restored.replacedKept
                                ? QStringLiteral("O catálogo substituído foi guardado no histórico como a cópia 1; "
                                                 "para voltar a ele, restaure-a.")
                                : QStringLiteral("O arquivo substituído não era um banco de dados e não foi guardado."));
    if (!restored.late.isEmpty()) text += QStringLiteral("\n\nAtenção: %1.").arg(restored.late);
    show(host::MessageIcon::Information, text);
  }
  // The window was closed during the restore: it closes once the user has read how it went.
  if (cancelRun_) parts_.window->close();
}

bool RunControl::MayClose() {
  if (restoring_) {
    // A restore is never cut off (it swaps whole files); the window closes after it.
    cancelRun_ = true;
    return false;
  }
  if (!importing_) return true;
  // A run is never cut off: if the user confirms, it stops at its next row and throws
  // away the new catalogue it was building; the window closes after that.
  if (cancelRun_ || asking_) return false;
  asking_ = true;
  const bool stop = host::Messages::Current().Ask(
      parts_.window,
      QStringLiteral("Uma importação está em andamento. Deseja interrompê-la e fechar o programa?\n\n"
                     "O catálogo continuará como estava antes da importação."),
      host::ApplicationTitle());
  {
    std::lock_guard<std::mutex> lock(askMutex_);
    cancelRun_ = stop;
    asking_ = false;
  }
  answered_.notify_all();
  return false;
}
