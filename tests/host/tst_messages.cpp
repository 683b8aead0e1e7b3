// The question boxes of the Messages service, as a user answers them: their title, their
// Portuguese buttons with the cautious one as the default (No; Cancelar), and the answer
// given back.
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
    QTest::addColumn<QString>("confirm");  // empty: a Yes/No question; else Confirm's button
    QTest::addColumn<QString>("click");    // the button clicked; empty: Enter is pressed
    QTest::addColumn<bool>("answer");
    QTest::newRow("Enter takes the default, Não") << "" << "" << false;
    QTest::newRow("Sim") << "" << "&Sim" << true;
    QTest::newRow("Não") << "" << "&Não" << false;
    QTest::newRow("confirm: Enter takes the default, Cancelar") << "&Restaurar" << "" << false;
    QTest::newRow("confirm: Restaurar") << "&Restaurar" << "&Restaurar" << true;
    QTest::newRow("confirm: Cancelar") << "&Restaurar" << "Cancelar" << false;
  }
  void askGivesTheAnswer() {
    QFETCH(QString, confirm);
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
    host::Messages& messages = host::Messages::Current();
    const QString text = QStringLiteral("Continuar?");
    const bool given = confirm.isEmpty() ? messages.Ask(nullptr, text, host::ApplicationTitle())
                                         : messages.Confirm(nullptr, text, host::ApplicationTitle(), confirm);
    QCOMPARE(given, answer);
    QCOMPARE(title, QStringLiteral("Tevra - Cromavel"));
    QCOMPARE(buttons, confirm.isEmpty() ? QStringList({"&Não", "&Sim"}) : QStringList({confirm, "Cancelar"}));
  }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
