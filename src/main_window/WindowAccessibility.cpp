#include "main_window/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>

#include "catalogue/run/Texts.h"
#include "main_window/Converte.h"

namespace window_accessibility {

namespace {

// Dynamic properties through which the window's code and the interfaces below meet: the
// interfaces are made by Qt on demand and hold no other link to the window's state.
constexpr char kDecorative[] = "accessibleDecorative";
constexpr char kProgress[] = "accessibleProgress";
constexpr char kProgressMaximum[] = "accessibleProgressMaximum";
constexpr char kBusy[] = "accessibleBusy";

// The window: a top-level window (not a plain panel), busy during an import, whose
// decorative children are not reported.
class WindowInterface : public QAccessibleWidget {
 public:
  explicit WindowInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.busy = IsBusy(widget());
    return s;
  }

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> kids = Children();
    return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids.at(index)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
    return int(Children().indexOf(static_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> kids;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isWindow() && !w->property(kDecorative).toBool()) kids << w;
    }
    return kids;
  }
};

// A folder image: a push button whose Press opens the folder dialog. The press is queued,
// as a push button's is, so that assistive technology is answered before the dialog runs.
class FolderButtonInterface : public QAccessibleWidget {
 public:
  explicit FolderButtonInterface(ImageButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

  QStringList actionNames() const override {
    if (!widget()->isEnabled()) return {};
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name != pressAction()) return QAccessibleWidget::doAction(name);
    if (!widget()->isEnabled()) return;
    QPointer<ImageButton> button = static_cast<ImageButton*>(widget());
    QMetaObject::invokeMethod(
        button, [button] { if (button) button->click(); }, Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == pressAction() ? QStringList{QStringLiteral("Space")} : QAccessibleWidget::keyBindingsForAction(name);
  }
};

// The record counter of an import: a progress bar whose value is the record being read
// and whose maximum is the estimate of the file's records (0, as a busy progress bar,
// until the run first tells it), so that it is read as the share of the file read.
class ProgressInterface : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ProgressInterface(QLabel* counter) : QAccessibleWidget(counter, QAccessible::ProgressBar) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Value());
    // Named after the table being read once a run has begun; before, after the row it shows.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return catalogue::texts::kLendoRegistro;
    return QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QVariant currentValue() const override { return Value(); }
  void setCurrentValue(const QVariant&) override {}  // read-only
  QVariant maximumValue() const override { return widget()->property(kProgressMaximum).toInt(); }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  int Value() const { return ProgressValue(static_cast<const QLabel*>(widget())); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (className == QLatin1String("Converte") && w->isWindow()) return new WindowInterface(w);
  if (auto* b = qobject_cast<ImageButton*>(object)) return new FolderButtonInterface(b);
  if (auto* label = qobject_cast<QLabel*>(object); label && label->property(kProgress).isValid())
    return new ProgressInterface(label);
  return nullptr;
}

}  // namespace

void Install() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void MarkDecorative(QWidget* w) { w->setProperty(kDecorative, true); }

void MarkProgress(QLabel* counter) {
  counter->setProperty(kProgress, 0);
  // An interface made before the mark (a label announces its text as it is created) is
  // dropped, so that the next query makes the progress bar.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(counter);
  if (iface && iface->role() != QAccessible::ProgressBar)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void SetProgressValue(QLabel* counter, int value) {
  counter->setProperty(kProgress, value);
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(counter, value);
  QAccessible::updateAccessibility(&event);
}

int ProgressValue(const QLabel* counter) { return counter->property(kProgress).toInt(); }

void SetProgressMaximum(QLabel* counter, int maximum) { counter->setProperty(kProgressMaximum, maximum); }

void SetBusy(QWidget* window, bool busy) {
  if (IsBusy(window) == busy) return;
  window->setProperty(kBusy, busy);
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  changed.busy = true;
  QAccessibleStateChangeEvent event(window, changed);
  QAccessible::updateAccessibility(&event);
}

bool IsBusy(const QWidget* window) { return window->property(kBusy).toBool(); }

}  // namespace window_accessibility
