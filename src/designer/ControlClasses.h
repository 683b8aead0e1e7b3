#pragma once
// The custom control classes the designer can place on a form: how to create one for a
// host, start a new instance, load and save its persisted set, its default size and the
// property pages it offers.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "host/ControlHost.h"
#include "host/PropertyBag.h"

class QWidget;

namespace designer {

struct ControlClass {
  QString name;          // "BotaoXP2", "xpFolioTab"
  QSize defaultTwips;    // size of a newly placed instance
  QStringList pages;     // property pages: "Tabs", "StandardFont", "StandardColor"
  std::function<QWidget*(host::ControlHost* host, QWidget* parent)> create;
  std::function<void(QWidget*)> initNewInstance;
  std::function<void(QWidget*, const host::PropertyBag&)> readProperties;
  std::function<void(QWidget*, host::PropertyBag&)> writeProperties;
};

// Every class the designer knows, in the order of its Insert menu.
const QList<ControlClass>& ControlClasses();
// The class of that name (case-insensitive), or null.
const ControlClass* FindControlClass(const QString& name);

// One entry for a control class T with the form engine's entry points
// InitNewInstance, ReadProperties and WriteProperties.
template <class T>
ControlClass MakeControlClass(const QString& name, QSize defaultTwips, QStringList pages = {}) {
  ControlClass c;
  c.name = name;
  c.defaultTwips = defaultTwips;
  c.pages = std::move(pages);
  c.create = [](host::ControlHost* host, QWidget* parent) -> QWidget* { return new T(host, parent); };
  c.initNewInstance = [](QWidget* w) { static_cast<T*>(w)->InitNewInstance(); };
  c.readProperties = [](QWidget* w, const host::PropertyBag& bag) { static_cast<T*>(w)->ReadProperties(bag); };
  c.writeProperties = [](QWidget* w, host::PropertyBag& bag) { static_cast<T*>(w)->WriteProperties(bag); };
  return c;
}

}  // namespace designer
