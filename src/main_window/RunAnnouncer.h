#pragma once
// What a screen reader learns of an import run, told alongside what the window shows:
// the window is busy while tables are read (not while a message box waits), the record
// counter is a progress value told a few times a second, the keyboard focus leaves the
// action button for the tab strip, which then says that an import is running, and once
// the work is over (before the run's first message box) the focus returns where the user
// was and the tab strip no longer says so.
//
// It stands between the import run and the window's own view and passes every call on.
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

#include "catalogue/run/ImportView.h"

class QLabel;
class QWidget;

class RunAnnouncer : public catalogue::ImportView {
 public:
  // The window's parts it tells about; all must outlive the announcer.
  struct Parts {
    QWidget* window = nullptr;
    QWidget* strip = nullptr;   // takes the focus from the action button
    QWidget* action = nullptr;  // the action button, disabled by the run
    QLabel* counter = nullptr;  // the record counter, read as a progress bar
    // Called as the work is over, before any box or dialog opens (each time EndRun is),
    // before the focus goes back: the window gives the action button back and clears
    // what its labels showed of the work.
    std::function<void()> workOver;
  };

  // The tab strip's accessible description while an import runs.
  static QString RunningText();
  // The shortest time between two announced counter values.
  static constexpr qint64 kIntervalMs = 250;

  RunAnnouncer(catalogue::ImportView& shown, Parts parts);
  ~RunAnnouncer() override;

  void SetTitulo(const QString& text) override;
  void SetLabel(const QString& text) override;
  void ShowProgress() override;
  void SetMensagem(int counter) override;
  void SetMensagemVisible(bool visible) override;
  void SetExpectedRows(int rows) override;
  void SetBusy(bool busy) override;
  void ShowMessage(Icon icon, const QString& text) override;
  void ProcessEvents() override;
  QString TxCromavel() const override;
  QString TxNuvarel() const override;
  void DisableAction() override;
  bool CancelRequested() override { return shown_.CancelRequested(); }
  void Found(const catalogue::Finding& finding) override { shown_.Found(finding); }
  // Before the check's question, the run stops telling (EndRun).
  bool GoesOn(const catalogue::CheckSummary& summary) override;

  // Starts telling that the import runs: the tab strip says so and takes the focus from
  // the action button. The run's own start does it (DisableAction); the window calls it
  // as the check of the exports begins, which is the first part of the import to the
  // user, so that the check is not a silence.
  void BeginRun();
  // Ends what the run told: the tab strip's text and the focus it moved, back on the
  // action button when the run started there. Before any box or dialog the run opens.
  void EndRun();

 private:
  // Tells the counter's value now.
  void Tell();

  catalogue::ImportView& shown_;
  Parts parts_;
  QPointer<QWidget> focusBefore_;
  QElapsedTimer told_;
  int counter_ = 0;  // the record counter's value, told or not
  int maximum_ = 0;  // the current file's estimate; 0 before its first
  bool running_ = false;
};
