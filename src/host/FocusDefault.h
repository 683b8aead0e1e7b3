#pragma once
// The classic desktop's default-button rule for a form that has no default button of its
// own: the button that holds the keyboard focus is displayed as the default (the
// "DisplayAsDefault" ambient) and Enter or keypad Enter clicks it. Each button gets its own
// ControlSite, so the ambient is answered per control while everything else comes from the
// form's host.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "host/ControlHost.h"

namespace host {

// One control's view of its form's host: the form's services, with display-as-default of its own.
class ControlSite : public ControlHost {
 public:
  explicit ControlSite(ControlHost& form) : form_(form) {}

  bool UserMode() const override { return form_.UserMode(); }
  bool DisplayAsDefault() const override { return display_as_default_; }
  int32_t AmbientBackColor() const override { return form_.AmbientBackColor(); }
  QFont AmbientFont() const override { return form_.AmbientFont(); }
  QString InstanceName() const override { return form_.InstanceName(); }
  void PropertyChanged(const QString& key) override { form_.PropertyChanged(key); }
  void SetAccessKeys(QWidget* control, const QString& keys) override { form_.SetAccessKeys(control, keys); }
  void ShowMessage(QWidget* control, const QString& text, MessageIcon icon, const QString& title) override {
    form_.ShowMessage(control, text, icon, title);
  }

  void SetDisplayAsDefault(bool on) { display_as_default_ = on; }

 private:
  ControlHost& form_;
  bool display_as_default_ = false;
};

class FocusDefault : public QObject {
 public:
  // `form` is the form's host; it must outlive this object. The object is a child of `parent`.
  FocusDefault(ControlHost& form, QObject* parent);
  ~FocusDefault() override;

  // A host for a new button of the form; owned by this object.
  ControlSite* NewSite();
  // `button` (created with `site`) takes part: `ambientChanged` tells it that an ambient
  // property of its host changed, `enter` hands it the Enter key as its host's default
  // button key. Only buttons the form runs take part; a designed form is left alone.
  void AddButton(QWidget* button, ControlSite* site, std::function<void(const QString&)> ambientChanged,
                 std::function<void()> enter);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Button {
    QPointer<QWidget> widget;
    ControlSite* site;
    std::function<void(const QString&)> ambientChanged;
    std::function<void()> enter;
  };
  Button* Find(QObject* widget);
  void ShowAsDefault(Button& b, bool on);

  ControlHost& form_;
  std::vector<std::unique_ptr<ControlSite>> sites_;
  std::vector<Button> buttons_;
};

}  // namespace host
