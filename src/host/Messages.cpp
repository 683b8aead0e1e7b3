#include "host/Messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace host {
namespace {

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
    return box.clickedButton() == extra;
  }

 private:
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
  Show(parent, text, icon, title);
  return false;
}

Messages& Messages::Current() { return g_current ? *g_current : g_box; }

bool Messages::Ask(QWidget* parent, const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, title.isEmpty() ? ApplicationTitle() : title, text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  // The buttons speak Portuguese whether or not Qt's own translations are installed.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool Messages::AskRetry(QWidget* parent, const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title.isEmpty() ? ApplicationTitle() : title, text,
                  QMessageBox::Retry | QMessageBox::Cancel, parent);
  box.button(QMessageBox::Retry)->setText(QStringLiteral("&Tentar de novo"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
  box.setDefaultButton(QMessageBox::Retry);
  return box.exec() == QMessageBox::Retry;
}

bool RecordingMessages::AskRetry(QWidget*, const QString& text, const QString& title) {
  asked.append({text, MessageIcon::Warning, title});
  return answer;
}

bool RecordingMessages::Ask(QWidget*, const QString& text, const QString& title) {
  asked.append({text, MessageIcon::Warning, title});
  return answer;
}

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
