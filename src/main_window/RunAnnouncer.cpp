#include "main_window/RunAnnouncer.h"

#include "catalogue/check/CheckFindings.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "main_window/WindowAccessibility.h"

QString RunAnnouncer::RunningText() { return QStringLiteral("Importação em andamento"); }

RunAnnouncer::RunAnnouncer(catalogue::ImportView& shown, Parts parts) : shown_(shown), parts_(parts) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == parts_.window) focusBefore_ = focus;
}

RunAnnouncer::~RunAnnouncer() {
  window_accessibility::SetBusy(parts_.window, false);
  EndRun();
}

void RunAnnouncer::EndRun() {
  if (parts_.workOver) parts_.workOver();
  if (!running_) return;
  running_ = false;
  parts_.strip->setAccessibleDescription(QString());
  // Back where the user was (the action button is usable again by now); a control that
  // is not leaves the focus where the run put it.
  if (focusBefore_ && focusBefore_->isEnabled() && focusBefore_->isVisible() && !focusBefore_->hasFocus())
    focusBefore_->setFocus(Qt::OtherFocusReason);
}

void RunAnnouncer::SetTitulo(const QString& text) {
  shown_.SetTitulo(text);
  // The progress bar is named after the table being read; its first value is told at once.
  parts_.counter->setAccessibleName(text);
  window_accessibility::SetProgressMaximum(parts_.counter, 0);  // until the new file's estimate
  maximum_ = 0;
  counter_ = 0;
  told_.invalidate();
}

void RunAnnouncer::SetLabel(const QString& text) { shown_.SetLabel(text); }

void RunAnnouncer::ShowProgress() { shown_.ShowProgress(); }

void RunAnnouncer::SetMensagem(int counter) {
  shown_.SetMensagem(counter);
  counter_ = counter;
  // A value is told with a maximum only: a screen reader reads a bar without one as a
  // busy indicator, and works out the share of one it is told a value of from a range of
  // nothing (Orca fails on it). The file's first estimate follows its first row at once.
  if (maximum_ <= 0) return;
  // Once a row: only a clock read unless a value is due.
  if (told_.isValid() && told_.elapsed() < kIntervalMs) return;
  Tell();
}

void RunAnnouncer::Tell() {
  window_accessibility::SetProgressValue(parts_.counter, counter_);
  told_.start();
}

void RunAnnouncer::SetMensagemVisible(bool visible) { shown_.SetMensagemVisible(visible); }

void RunAnnouncer::SetExpectedRows(int rows) {
  shown_.SetExpectedRows(rows);
  // With a maximum the bar is read as a share ("40 por cento"); without one a screen
  // reader takes it for a busy indicator and never reads its value.
  window_accessibility::SetProgressMaximum(parts_.counter, rows);
  const bool first = maximum_ <= 0;
  maximum_ = rows;
  // The value held back for want of a maximum.
  if (first && rows > 0 && counter_ > 0) Tell();
}

void RunAnnouncer::SetBusy(bool busy) {
  shown_.SetBusy(busy);
  window_accessibility::SetBusy(parts_.window, busy);
}

void RunAnnouncer::ShowMessage(Icon icon, const QString& text) {
  // The run's boxes come once its work is over; each is read while the window is not busy.
  window_accessibility::SetBusy(parts_.window, false);
  // The running import is no longer told, and the focus is back where it ends, before the
  // box opens: closing the box returns the focus there, and the screen reader reads that
  // control as it is, not what it said during the run (a change told later, on the
  // focused control, would be read as news or lost).
  EndRun();
  shown_.ShowMessage(icon, text);
}

void RunAnnouncer::ProcessEvents() { shown_.ProcessEvents(); }
QString RunAnnouncer::TxCromavel() const { return shown_.TxCromavel(); }
QString RunAnnouncer::TxNuvarel() const { return shown_.TxNuvarel(); }

void RunAnnouncer::BeginRun() {
  if (running_) return;
  running_ = true;
  // Said before the focus arrives, so that it is read with the tab strip.
  parts_.strip->setAccessibleDescription(RunningText());
  window_accessibility::SetBusy(parts_.window, true);
  // Disabling the focused button would send the focus to whatever follows it; the tab
  // strip, announced with the running import, is where it goes instead.
  if (parts_.action->hasFocus()) parts_.strip->setFocus(Qt::OtherFocusReason);
}

void RunAnnouncer::DisableAction() {
  BeginRun();
  shown_.DisableAction();
}

bool RunAnnouncer::GoesOn(const catalogue::CheckSummary& summary) {
  // A question comes: the run stops telling, and tells again if it goes on to the swap.
  const bool asks = summary.WouldRefuseOrLose();
  if (asks) EndRun();
  const bool goesOn = shown_.GoesOn(summary);
  if (asks && goesOn) BeginRun();
  return goesOn;
}
