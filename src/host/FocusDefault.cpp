#include "host/FocusDefault.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace host {

FocusDefault::FocusDefault(ControlHost& form, QObject* parent) : QObject(parent), form_(form) {}

FocusDefault::~FocusDefault() {
  for (Button& b : buttons_)
    if (b.widget) b.widget->removeEventFilter(this);
}

ControlSite* FocusDefault::NewSite() {
  sites_.push_back(std::make_unique<ControlSite>(form_));
  return sites_.back().get();
}

void FocusDefault::AddButton(QWidget* button, ControlSite* site, std::function<void(const QString&)> ambientChanged,
                             std::function<void()> enter) {
  if (!button || !site || !form_.UserMode()) return;
  buttons_.push_back({button, site, std::move(ambientChanged), std::move(enter)});
  button->installEventFilter(this);
  // A button that already holds the focus (the form's first control) is the default now.
  if (button->hasFocus()) ShowAsDefault(buttons_.back(), true);
}

FocusDefault::Button* FocusDefault::Find(QObject* widget) {
  for (Button& b : buttons_)
    if (b.widget == widget) return &b;
  return nullptr;
}

void FocusDefault::ShowAsDefault(Button& b, bool on) {
  if (b.site->DisplayAsDefault() == on) return;
  b.site->SetDisplayAsDefault(on);
  if (b.ambientChanged) b.ambientChanged(QStringLiteral("DisplayAsDefault"));
}

bool FocusDefault::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (Button* b = Find(watched)) ShowAsDefault(*b, e->type() == QEvent::FocusIn);
      break;
    case QEvent::KeyPress: {
      // The form answers Enter for the button that holds the focus before the button
      // sees the key, as the default button's key; the release reaches the button as usual.
      const auto* k = static_cast<QKeyEvent*>(e);
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
      if (enter && mods == Qt::NoModifier) {
        Button* b = Find(watched);
        if (b && b->widget->isEnabled() && b->enter) {
          b->enter();
          return true;
        }
      }
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace host
