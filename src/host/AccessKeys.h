#pragma once
// Access keys of a control: each character becomes an Alt+character shortcut grabbed on
// the control's widget, which then receives a QEvent::Shortcut when it is pressed.
#include <QString>

class QWidget;
class QEvent;

namespace host {

// Replaces the access keys registered for `widget` by the characters of `keys`
// (an empty text releases them all).
void RegisterAccessKeys(QWidget* widget, const QString& keys);
// The characters currently registered for `widget`.
QString RegisteredAccessKeys(const QWidget* widget);
// For a QEvent::Shortcut delivered to `widget`: the access-key character it stands for
// (lower case), or a null QChar when the event is not one of its access keys.
QChar AccessKeyOfEvent(const QWidget* widget, const QEvent* event);

}  // namespace host
