#pragma once
// Accessibility of BotaoXP2: a push button (a check box in toggle mode, a radio button in
// option mode) named by its caption, with its pressed and checked state.
#include <QAccessibleWidget>

class BotaoXP2;

class BotaoXP2Accessible : public QAccessibleWidget {
 public:
  explicit BotaoXP2Accessible(BotaoXP2* button);

  QAccessible::Role role() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  BotaoXP2* button() const;
};

// The caption as read aloud: single "&" markers removed, "&&" as one "&", "||" as a space.
QString AccessibleCaption(const QString& caption);

// Makes Qt's accessibility create a BotaoXP2Accessible for each button (idempotent).
void InstallBotaoXP2Accessibility();
