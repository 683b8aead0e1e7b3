#include "main_window/WindowCheck.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/check/ExportCheck.h"
#include "host/Messages.h"
#include "main_window/CheckDialog.h"
#include "main_window/ImportThread.h"
#include "main_window/RunAnnouncer.h"

namespace window_check {
namespace {

// The window's progress title names the file being checked without its folder, which
// the folder boxes above it show already and which would not fit the page.
class FileNameTitles : public catalogue::ImportView {
 public:
  explicit FileNameTitles(catalogue::ImportView& shown) : shown_(shown) {}

  void SetTitulo(const QString& text) override {
    static const QString kPrefix = QStringLiteral("Verificando ");
    static const QString kSuffix = QStringLiteral(" ...");
    if (!text.startsWith(kPrefix) || !text.endsWith(kSuffix)) return shown_.SetTitulo(text);
    const QString file = text.mid(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
    shown_.SetTitulo(kPrefix + QFileInfo(file).fileName() + kSuffix);
  }
  void SetLabel(const QString& text) override { shown_.SetLabel(text); }
  void ShowProgress() override { shown_.ShowProgress(); }
  void SetMensagem(int counter) override { shown_.SetMensagem(counter); }
  void SetMensagemVisible(bool visible) override { shown_.SetMensagemVisible(visible); }
  void SetExpectedRows(int rows) override { shown_.SetExpectedRows(rows); }
  void SetBusy(bool busy) override { shown_.SetBusy(busy); }
  void ShowMessage(Icon icon, const QString& text) override { shown_.ShowMessage(icon, text); }
  void ProcessEvents() override { shown_.ProcessEvents(); }
  QString TxCromavel() const override { return shown_.TxCromavel(); }
  QString TxNuvarel() const override { return shown_.TxNuvarel(); }
  void DisableAction() override { shown_.DisableAction(); }
  bool CancelRequested() override { return shown_.CancelRequested(); }

 private:
  catalogue::ImportView& shown_;
};

}  // namespace

bool ImportGoesOn(QWidget& window, RunAnnouncer& view, const QString& database, const QString& cromavel,
                  const QString& nuvarel, QString* stopped) {
  check_dialog::CheckReport report;
  report.reportFolder = QFileInfo(database).absolutePath();
  QString why;
  bool cancelled = false;
  FileNameTitles titles(view);
  view.BeginRun();
  const bool ran = import_thread::Run(window, titles, [&](catalogue::ImportView& onThread) {
    onThread.SetBusy(true);
    catalogue::ExportCheck check(database, &onThread);
    check.SetSink([&](const catalogue::Finding& f) { report.Add(f); });
    const bool ok = check.Run(cromavel, nuvarel, &report.summary, &why);
    cancelled = check.Cancelled();
    onThread.SetBusy(false);
    return ok;
  });
  // A close that came after the check's last row stops it all the same.
  if (cancelled || view.CancelRequested()) return false;
  bool goesOn = true;
  if (!ran || report.summary.WouldRefuseOrLose()) view.EndRun();
  if (!ran) {
    goesOn = host::Messages::Current().Ask(
        &window,
        QStringLiteral("Não foi possível verificar as exportações antes de importar: %1.\n\n"
                       "Deseja importar assim mesmo, sem a verificação?")
            .arg(why),
        host::ApplicationTitle());
    if (!goesOn && stopped) *stopped = why;
  } else if (report.summary.WouldRefuseOrLose()) {
    // Exports that cannot be imported at all never go on, whatever the answer.
    goesOn = check_dialog::CheckQuestion::Current().Ask(&window, report) == check_dialog::Answer::ImportAnyway &&
             !report.summary.CannotImport();
  }
  // Nor does an import begin after the window was closed behind the question.
  return goesOn && !view.CancelRequested();
}

}  // namespace window_check
