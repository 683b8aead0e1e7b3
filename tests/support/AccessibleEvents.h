#pragma once
// For widget tests that watch what assistive technology is told. The offscreen platform
// leaves its accessibility off, and QAccessible::setActive alone delivers no events, so
// the recorder switches the platform's accessibility on (as Qt's own accessibility tests
// do) and takes every event through an installed update handler, noting the state of
// the object as it was when the event was raised.
#include <QAccessible>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

struct AccessibleEventRecord {
  QAccessible::Event type;
  QPointer<QObject> object;
  int child = -1;
  QAccessible::State changed;  // StateChanged: what changed
  QAccessible::State state;    // the state of the object (or child) at the event
  QString name;                // its name at the event
  QString description;         // its description at the event
  QVariant value;              // ValueChanged: the value carried
  qint64 ms = 0;               // time since the recorder started
};

class AccessibleEventRecorder {
 public:
  AccessibleEventRecorder() {
    Events().clear();
    Clock().start();
    QAccessible::installUpdateHandler(&Record);
    QAccessible::installRootObjectHandler(&IgnoreRoot);
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
      a->setActive(true);
  }
  ~AccessibleEventRecorder() {
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
      a->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::installRootObjectHandler(nullptr);
    Events().clear();
  }
  AccessibleEventRecorder(const AccessibleEventRecorder&) = delete;
  AccessibleEventRecorder& operator=(const AccessibleEventRecorder&) = delete;

  // The events of `type` raised for `object` (any type when `type` is InvalidEvent).
  QList<AccessibleEventRecord> Of(const QObject* object, QAccessible::Event type = QAccessible::InvalidEvent) const {
    QList<AccessibleEventRecord> out;
    for (const AccessibleEventRecord& e : Events())
      if (e.object == object && (type == QAccessible::InvalidEvent || e.type == type)) out << e;
    return out;
  }
  QList<AccessibleEventRecord> All() const { return Events(); }
  void Clear() { Events().clear(); }

 private:
  static QList<AccessibleEventRecord>& Events() {
    static QList<AccessibleEventRecord> events;
    return events;
  }
  static QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    return clock;
  }
  static void Record(QAccessibleEvent* e) {
    AccessibleEventRecord r;
    r.type = e->type();
    r.object = e->object();
    r.child = e->child();
    r.ms = Clock().elapsed();
    if (e->type() == QAccessible::StateChanged) r.changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    if (e->type() == QAccessible::ValueChanged) r.value = static_cast<QAccessibleValueChangeEvent*>(e)->value();
    if (QAccessibleInterface* iface = e->accessibleInterface()) {
      r.state = iface->state();
      r.name = iface->text(QAccessible::Name);
      r.description = iface->text(QAccessible::Description);
    }
    Events() << r;
  }
  static void IgnoreRoot(QObject*) {}
};
