// The question box of the Messages service, as a user answers it: its title, its
// Portuguese buttons with No as the default, and the answer given back.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "host/Messages.h"

class TestMessages : public QObject {
  Q_OBJECT
 private slots:
  void askGivesTheAnswer_data() {
    QTest::addColumn<QString>("click");  // the button clicked; empty: Enter is pressed
    QTest::addColumn<bool>("answer");
    QTest::newRow("Enter takes the default, Não") << "" << false;
    QTest::newRow("Sim") << "&Sim" << true;
    QTest::newRow("Não") << "&Não" << false;
  }
  void askGivesTheAnswer() {
    QFETCH(QString, click);
    QFETCH(bool, answer);
    QStringList buttons;
    QString title;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      title = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      buttons.sort();
      if (click.isEmpty()) return QTest::keyClick(box, Qt::Key_Return);
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == click) QTest::mouseClick(b, Qt::LeftButton);
      }
    });
    QCOMPARE(host::Messages::Current().Ask(nullptr, QStringLiteral("Continuar?"), host::ApplicationTitle()), answer);
    QCOMPARE(title, QStringLiteral("Tevra - Cromavel"));
    QCOMPARE(buttons, (QStringList{"&Não", "&Sim"}));
  }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
