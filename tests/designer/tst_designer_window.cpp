// The designer and the program share one form-design format: the window's own design
// opens in the designer, and what the designer saves is what the window shows.
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/Tabs.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "designer/DesignerWindow.h"
#include "designer/FormDocument.h"
#include "designer/PropertyBrowser.h"
#include "designer/PropertySheet.h"
#include "host/Messages.h"
#include "main_window/Converte.h"

class TestDesignerWindow : public QObject {
  Q_OBJECT

 private slots:
  void designSavedByTheDesignerChangesTheWindow();
};

void TestDesignerWindow::designSavedByTheDesignerChangesTheWindow() {
  host::ScopedRecordingMessages messages;
  QTemporaryDir dir;
  const QString exported = dir.filePath(QStringLiteral("Converte.json"));
  QFile out(exported);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(Converte::BuiltInFormDesign());
  out.close();

  {
    designer::DesignerWindow window;
    QVERIFY(window.OpenForm(exported));
    designer::FormDocument& doc = *window.Document();
    // The built-in design holds two controls, the tab strip ABA and the button Botao_Importar.
    QCOMPARE(doc.Controls().size(), 2);
    doc.Select(doc.Control(QStringLiteral("Botao_Importar")));
    QVERIFY(window.Browser()->CommitText(QStringLiteral("Caption"), QStringLiteral("&Converter")));
    QVERIFY(window.Browser()->CommitText(QStringLiteral("GradientMode"), QStringLiteral("3")));
    QWidget* strip = doc.Control(QStringLiteral("ABA"));
    doc.Select(strip);
    std::unique_ptr<designer::PropertySheet> sheet(window.MakePropertySheet(strip));
    auto* page = qobject_cast<Tabs*>(sheet->Page(QStringLiteral("Tabs")));
    // The sheet opens on the strip's selected tab, here tab 1. OK applies the caption and width
    // before Save writes the file.
    page->findChild<QLineEdit*>(QStringLiteral("txt0"))->setText(QStringLiteral("&Importar"));
    page->findChild<QLineEdit*>(QStringLiteral("txt1"))->setText(QStringLiteral("96"));
    sheet->OkButton()->click();
    QVERIFY(doc.Save());
  }
  // No message was shown on either the designer's side or the saving side.
  QVERIFY(messages.shown.isEmpty());

  Converte::Options options;
  options.formDesignPath = exported;
  options.settingsPath = dir.filePath(QStringLiteral("Tevra.ini"));
  options.files.database = dir.filePath(QStringLiteral("Cromavel.mdb"));
  options.files.compacted = dir.filePath(QStringLiteral("CromNew.mdb"));
  // The window is built from the same file, with settings and database paths inside the temporary
  // directory.
  Converte w(options);
  QCOMPARE(w.Botao_Importar->Caption(), QStringLiteral("&Converter"));
  QCOMPARE(w.Botao_Importar->GradientMode(), 3);
  QCOMPARE(w.ABA->TabCaption(1), QStringLiteral("&Importar"));
  QCOMPARE(w.ABA->TabWidth(1), 96);
  // Tab 2 keeps its caption, so editing one tab leaves the others untouched.
  QCOMPARE(w.ABA->TabCaption(2), QStringLiteral("Embalagem"));
}

QTEST_MAIN(TestDesignerWindow)
#include "tst_designer_window.moc"
