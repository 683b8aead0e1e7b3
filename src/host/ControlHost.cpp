/*
 * StandardHost passes change notices to its listener when one is set, and messages to the current
 * message service; RecordingHost appends each call to its lists before passing it on.
 */
#include "host/ControlHost.h"

#include "host/AccessKeys.h"

namespace host {

void StandardHost::PropertyChanged(const QString& key) {
  if (listener_) listener_(key);
}

void StandardHost::SetAccessKeys(QWidget* control, const QString& keys) { RegisterAccessKeys(control, keys); }

void StandardHost::ShowMessage(QWidget* control, const QString& text, MessageIcon icon, const QString& title) {
  Messages::Current().Show(control, text, icon, title.isEmpty() ? ApplicationTitle() : title);
}

void RecordingHost::PropertyChanged(const QString& key) {
  changed << key;
  StandardHost::PropertyChanged(key);
}

void RecordingHost::SetAccessKeys(QWidget* control, const QString& keys) {
  accessKeys << keys;
  StandardHost::SetAccessKeys(control, keys);
}

void RecordingHost::ShowMessage(QWidget*, const QString& text, MessageIcon icon, const QString& title) {
  // Messages are only recorded, never handed to StandardHost.
  messages.append({text, icon, title});
}

}  // namespace host
