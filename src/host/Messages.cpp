/*
 * Routes every message box and question through one replaceable service. Messages::Current() hands
 * out a QMessageBox-backed default unless SetCurrent has installed another service, such as a
 * recorder. When a service does not override the button or alert variants, the base class turns
 * them into plain Show calls. A recorder therefore sees each alert as a Show or ShowWithButton
 * entry. AskBox builds the questions with Portuguese button labels and a chosen default button.
 */
#include "host/Messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace host {
namespace {

// Shows real modal boxes; in each of them an empty title falls back to ApplicationTitle().
class BoxMessages : public Messages {
 public:
  void Show(QWidget* parent, const QString& text, MessageIcon icon, const QString& title) override {
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? ApplicationTitle() : title, text, QMessageBox::Ok, parent);
    box.exec();
  }
  bool ShowWithButton(QWidget* parent, const QString& text, MessageIcon icon, const QString& title,
                      const QString& button) override {
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? ApplicationTitle() : title, text, QMessageBox::Ok, parent);
    QPushButton* extra = box.addButton(button, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // True only for the extra button; OK or any other way of closing the box gives false.
    return box.clickedButton() == extra;
  }
  bool ShowAlert(QWidget* parent, const QString& text, const QString& alert, MessageIcon icon, const QString& title,
                 const QString& button) override {
    if (alert.isEmpty()) return Messages::ShowAlert(parent, text, alert, icon, title, button);
    // Both texts are escaped before the search, so the alert is found inside the escaped text and
    // any markup in either shows as written; every occurrence of the alert is wrapped.
    QString html = text.toHtmlEscaped();
    const QString line = alert.toHtmlEscaped();
    html.replace(line, QStringLiteral("<span style=\"color:#c00000\"><b>%1</b></span>").arg(line));
    // Newlines become <br> only after the wrapping, so an alert spanning several lines still
    // matches, and rich text would otherwise run the lines together.
    html.replace(u'\n', QStringLiteral("<br>"));
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? ApplicationTitle() : title, html, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    // With no button label the box has only OK, and the result is always false.
    QPushButton* extra = button.isEmpty() ? nullptr : box.addButton(button, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return extra && box.clickedButton() == extra;
  }

 private:
  // Any icon other than Error or Warning shows as Information.
  static QMessageBox::Icon BoxIcon(MessageIcon icon) {
    return icon == MessageIcon::Error     ? QMessageBox::Critical
           : icon == MessageIcon::Warning ? QMessageBox::Warning
                                          : QMessageBox::Information;
  }
};

BoxMessages g_box;
Messages* g_current = nullptr;

}  // namespace

QString ApplicationTitle() { return QStringLiteral("Tevra - Cromavel"); }

bool Messages::ShowWithButton(QWidget* parent, const QString& text, MessageIcon icon, const QString& title,
                              const QString&) {
  // The label is ignored, so a service without boxes of its own never reports the extra button as
  // pressed.
  Show(parent, text, icon, title);
  return false;
}

bool Messages::ShowAlert(QWidget* parent, const QString& text, const QString&, MessageIcon icon, const QString& title,
                         const QString& button) {
  // Goes through the virtual ShowWithButton or Show, so an override of either sees the message;
  // the alert itself is dropped.
  if (!button.isEmpty()) return ShowWithButton(parent, text, icon, title, button);
  Show(parent, text, icon, title);
  return false;
}

Messages& Messages::Current() { return g_current ? *g_current : g_box; }

namespace {

struct Choice {
  QMessageBox::StandardButton button;
  QString text;
};

// A question with two buttons, `yes` and `no`; true when the user answered `yes`. The
// buttons speak Portuguese whether or not Qt's own translations are installed.
bool AskBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& title, const Choice& yes,
            const Choice& no, QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, title.isEmpty() ? ApplicationTitle() : title, text, yes.button | no.button, parent);
  // Relabels Qt's standard buttons while keeping their identity, so exec() still returns the
  // standard button for the comparison below.
  box.button(yes.button)->setText(yes.text);
  box.button(no.button)->setText(no.text);
  box.setDefaultButton(byDefault);
  return box.exec() == yes.button;
}

}  // namespace

bool Messages::Ask(QWidget* parent, const QString& text, const QString& title) {
  return AskBox(parent, QMessageBox::Question, text, title, {QMessageBox::Yes, QStringLiteral("&Sim")},
                {QMessageBox::No, QStringLiteral("&Não")}, QMessageBox::No);
}

bool Messages::AskRetry(QWidget* parent, const QString& text, const QString& title) {
  return AskBox(parent, QMessageBox::Warning, text, title, {QMessageBox::Retry, QStringLiteral("&Tentar de novo")},
                {QMessageBox::Cancel, QStringLiteral("Cancelar")}, QMessageBox::Retry);
}

bool Messages::Confirm(QWidget* parent, const QString& text, const QString& title, const QString& button) {
  return AskBox(parent, QMessageBox::Question, text, title, {QMessageBox::Ok, button},
                {QMessageBox::Cancel, QStringLiteral("Cancelar")}, QMessageBox::Cancel);
}

bool RecordingMessages::Confirm(QWidget* parent, const QString& text, const QString& title, const QString& button) {
  // Records the icon as Warning whatever the real box would show, and keeps the button label and
  // parent; Ask and AskRetry keep neither.
  asked.append({text, MessageIcon::Warning, title, button, parent});
  return answer;
}

bool RecordingMessages::AskRetry(QWidget*, const QString& text, const QString& title) {
  asked.append({text, MessageIcon::Warning, title});
  return answer;
}

bool RecordingMessages::Ask(QWidget*, const QString& text, const QString& title) {
  asked.append({text, MessageIcon::Warning, title});
  return answer;
}

// Stores the pointer without taking ownership; the caller must reset it before the object dies, as
// ScopedRecordingMessages does.
void Messages::SetCurrent(Messages* messages) { g_current = messages; }

void RecordingMessages::Show(QWidget* parent, const QString& text, MessageIcon icon, const QString& title) {
  shown.append({text, icon, title, {}, parent});
}

bool RecordingMessages::ShowWithButton(QWidget* parent, const QString& text, MessageIcon icon, const QString& title,
                                       const QString& button) {
  shown.append({text, icon, title, button, parent});
  return pressButton;
}

}  // namespace host

namespace host {

bool RecordingMessages::ShowAlert(QWidget* parent, const QString& text, const QString& alert, MessageIcon icon,
                                  const QString& title, const QString& button) {
  // Through the plain boxes, which a test may watch, with the line in red noted after.
  const bool pressed = Messages::ShowAlert(parent, text, alert, icon, title, button);
  // The entry that Show or ShowWithButton has just appended receives the alert; the check only
  // keeps last() off an empty list.
  if (!shown.isEmpty()) shown.last().alert = alert;
  return pressed;
}

}  // namespace host
