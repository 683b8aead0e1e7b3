/*
 * Turns access-key characters into window-wide Alt shortcuts grabbed on the widget, and keeps the
 * grabbed ids and the registered characters as dynamic properties of that widget, so the next
 * registration can release the old shortcuts and a shortcut event can be traced back to its
 * character.
 */
#include "host/AccessKeys.h"

#include <QKeySequence>
#include <QShortcutEvent>
#include <QVariant>
#include <QWidget>

namespace host {
namespace {
constexpr const char* kIdsProperty = "tevra_accessKeyIds";
constexpr const char* kKeysProperty = "tevra_accessKeys";
}  // namespace

void RegisterAccessKeys(QWidget* widget, const QString& keys) {
  if (!widget) return;
  // Releasing the previous ids first makes each call a replacement rather than an addition.
  for (const QVariant& id : widget->property(kIdsProperty).toList()) widget->releaseShortcut(id.toInt());
  QVariantList ids;
  QString registered;
  for (const QChar c : keys) {
    // Duplicates are folded by case: "Aa b" registers a and b once each.
    if (c.isSpace() || registered.contains(c.toLower())) continue;
    const QKeySequence seq = QKeySequence::mnemonic(QStringLiteral("&") + c);
    if (seq.isEmpty()) continue;
    ids << widget->grabShortcut(seq, Qt::WindowShortcut);
    registered += c.toLower();
  }
  widget->setProperty(kIdsProperty, ids);
  widget->setProperty(kKeysProperty, registered);
}

QString RegisteredAccessKeys(const QWidget* widget) {
  return widget ? widget->property(kKeysProperty).toString() : QString();
}

QChar AccessKeyOfEvent(const QWidget* widget, const QEvent* event) {
  if (!widget || !event || event->type() != QEvent::Shortcut) return {};
  const auto* se = static_cast<const QShortcutEvent*>(event);
  const QString keys = RegisteredAccessKeys(widget);
  for (const QChar c : keys) {
    if (QKeySequence::mnemonic(QStringLiteral("&") + c) == se->key()) return c;
  }
  return {};
}

}  // namespace host
