#include "host/Messages.h"

#include <QMessageBox>

namespace host {
namespace {

class BoxMessages : public Messages {
 public:
  void Show(QWidget* parent, const QString& text, MessageIcon icon, const QString& title) override {
    QMessageBox box(icon == MessageIcon::Error     ? QMessageBox::Critical
                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
                    title.isEmpty() ? ApplicationTitle() : title, text, QMessageBox::Ok, parent);
    box.exec();
  }
};

BoxMessages g_box;
Messages* g_current = nullptr;

}  // namespace

QString ApplicationTitle() { return QStringLiteral("Tevra - Cromavel"); }

Messages& Messages::Current() { return g_current ? *g_current : g_box; }
void Messages::SetCurrent(Messages* messages) { g_current = messages; }

void RecordingMessages::Show(QWidget* parent, const QString& text, MessageIcon icon, const QString& title) {
  shown.append({text, icon, title, parent});
}

}  // namespace host
