#include "main_window/ImportThread.h"

#include "catalogue/check/CheckFindings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <atomic>

namespace import_thread {
namespace {

// Drops the user's clicks and keys meant for the window while a run goes on.
class InputBlocker : public QObject {
 public:
  explicit InputBlocker(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
  ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_;
      default:
        return false;
    }
  }

 private:
  QWidget& window_;
};

// The view the run's thread calls; every call reaches `shown` on the window's thread,
// in the order the run made them.
class CrossThreadView : public catalogue::ImportView {
 public:
  CrossThreadView(catalogue::ImportView& shown, QObject& windowThread) : shown_(shown), window_(windowThread) {}

  void SetTitulo(const QString& text) override {
    Post([this, text] { shown_.SetTitulo(text); });
  }
  void SetLabel(const QString& text) override {
    Post([this, text] { shown_.SetLabel(text); });
  }
  void ShowProgress() override {
    Post([this] { shown_.ShowProgress(); });
  }
  void SetMensagem(int counter) override {
    // Once a row: a clock read unless a value is due.
    counter_ = counter;
    if (handed_.isValid() && handed_.elapsed() < kCounterIntervalMs) return;
    HandCounter();
  }
  void SetExpectedRows(int rows) override {
    Post([this, rows] { shown_.SetExpectedRows(rows); });
  }
  void SetMensagemVisible(bool visible) override {
    Post([this, visible] { shown_.SetMensagemVisible(visible); });
  }
  void SetBusy(bool busy) override {
    Post([this, busy] { shown_.SetBusy(busy); });
  }
  void ShowMessage(Icon icon, const QString& text) override {
    // A box never comes over a question the window is asking about the run (a close
    // request): the view holds the run until it is answered.
    shown_.CancelRequested();
    Wait([&] { shown_.ShowMessage(icon, text); });
  }
  // The window's thread handles its events all along.
  void ProcessEvents() override {}
  QString TxCromavel() const override {
    QString text;
    Wait([&] { text = shown_.TxCromavel(); });
    return text;
  }
  QString TxNuvarel() const override {
    QString text;
    Wait([&] { text = shown_.TxNuvarel(); });
    return text;
  }
  void DisableAction() override {
    Post([this] { shown_.DisableAction(); });
  }
  bool CancelRequested() override { return shown_.CancelRequested(); }
  // On the run's thread: a view keeps its findings without touching a widget, and one
  // hand-over per finding would cost more than the run.
  void Found(const catalogue::Finding& finding) override { shown_.Found(finding); }
  bool GoesOn(const catalogue::CheckSummary& summary) override {
    shown_.CancelRequested();
    bool goesOn = false;
    Wait([&] { goesOn = shown_.GoesOn(summary); });
    return goesOn;
  }

  // The last counter value, before anything else reaches the window.
  void HandCounter() {
    handed_.start();
    if (counter_ == shownCounter_) return;
    shownCounter_ = counter_;
    QMetaObject::invokeMethod(&window_, [this, c = counter_] { shown_.SetMensagem(c); }, Qt::QueuedConnection);
  }

 private:
  template <typename F>
  void Post(F&& f) {
    HandCounter();
    QMetaObject::invokeMethod(&window_, std::forward<F>(f), Qt::QueuedConnection);
  }
  template <typename F>
  void Wait(F&& f) const {
    const_cast<CrossThreadView*>(this)->HandCounter();
    QMetaObject::invokeMethod(&window_, std::forward<F>(f), Qt::BlockingQueuedConnection);
  }

  catalogue::ImportView& shown_;
  QObject& window_;
  int counter_ = 0;
  int shownCounter_ = 0;
  QElapsedTimer handed_;
};

}  // namespace

bool Run(QWidget& window, catalogue::ImportView& view, const std::function<bool(catalogue::ImportView&)>& run) {
  QObject here;  // lives on this thread: what the run hands over is done here
  CrossThreadView cross(view, here);
  std::atomic<bool> result{false};
  InputBlocker blocker(window);
  QEventLoop loop;
  QThread* worker = QThread::create([&] {
    result = run(cross);
    cross.HandCounter();
  });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  worker->start();
  loop.exec();
  worker->wait();
  delete worker;
  // What the run handed over last is done before the caller goes on.
  QCoreApplication::sendPostedEvents(&here);
  return result;
}

}  // namespace import_thread
