#pragma once
// The services that the form engine offers each control it hosts: run or design mode,
// ambient properties, the name of a new instance, change notification of a persisted
// key, access-key registration and design-time message boxes.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "host/Messages.h"
#include "host/SystemColors.h"

class QWidget;

namespace host {

class ControlHost {
 public:
  virtual ~ControlHost() = default;

  // True while the form runs, false while it is edited in the form designer.
  virtual bool UserMode() const = 0;
  bool DesignMode() const { return !UserMode(); }
  // Whether the host wants the control shown as the form's default button.
  virtual bool DisplayAsDefault() const = 0;
  // The container's back colour (an OLE colour) and font.
  virtual int32_t AmbientBackColor() const = 0;
  virtual QFont AmbientFont() const = 0;
  // The name the designer gives a newly placed instance ("BotaoXP21", ...).
  virtual QString InstanceName() const = 0;

  // The control marks the persisted key as changed.
  virtual void PropertyChanged(const QString& key) = 0;
  // The control's access-key characters (lower case); replaces earlier ones.
  virtual void SetAccessKeys(QWidget* control, const QString& keys) = 0;
  // A message box the control shows to explain a refused value while being designed.
  // An empty title means the application's title.
  virtual void ShowMessage(QWidget* control, const QString& text, MessageIcon icon,
                           const QString& title = {}) = 0;
};

// The host used when a form runs, and by the designer with design mode switched on.
class StandardHost : public ControlHost {
 public:
  StandardHost() = default;

  bool UserMode() const override { return user_mode_; }
  bool DisplayAsDefault() const override { return display_as_default_; }
  int32_t AmbientBackColor() const override { return ambient_back_color_; }
  QFont AmbientFont() const override { return ambient_font_; }
  QString InstanceName() const override { return instance_name_; }
  void PropertyChanged(const QString& key) override;
  void SetAccessKeys(QWidget* control, const QString& keys) override;
  void ShowMessage(QWidget* control, const QString& text, MessageIcon icon, const QString& title) override;

  void SetUserMode(bool on) { user_mode_ = on; }
  void SetDisplayAsDefault(bool on) { display_as_default_ = on; }
  void SetAmbientBackColor(int32_t color) { ambient_back_color_ = color; }
  void SetAmbientFont(const QFont& font) { ambient_font_ = font; }
  void SetInstanceName(const QString& name) { instance_name_ = name; }
  // Called with each key the control marks as changed (the designer's dirty flag).
  void SetChangeListener(std::function<void(const QString&)> listener) { listener_ = std::move(listener); }

 private:
  bool user_mode_ = true;
  bool display_as_default_ = false;
  int32_t ambient_back_color_ = kColorButtonFace;
  QFont ambient_font_{QStringLiteral("MS Sans Serif"), 8};
  QString instance_name_;
  std::function<void(const QString&)> listener_;
};

// A host for tests: behaves like StandardHost and records what the control told it.
class RecordingHost : public StandardHost {
 public:
  struct Message {
    QString text;
    MessageIcon icon;
    QString title;
  };
  void PropertyChanged(const QString& key) override;
  void SetAccessKeys(QWidget* control, const QString& keys) override;
  void ShowMessage(QWidget* control, const QString& text, MessageIcon icon, const QString& title) override;

  void ClearRecords() {
    changed.clear();
    accessKeys.clear();
    messages.clear();
  }

  QStringList changed;          // keys in notification order
  QStringList accessKeys;       // each registration, in order
  QList<Message> messages;      // design-time message boxes
};

}  // namespace host
