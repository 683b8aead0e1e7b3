/*
 * Saves a form design with two controls to a JSON file and loads it back, checking geometry,
 * properties and container. It also checks that `FromJson` refuses text that is not a design,
 * reports why, and leaves the target design untouched.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "host/FormDesign.h"

class TestFormDesign : public QObject {
  Q_OBJECT
 private slots:
  void saveAndLoadRoundTrip();
  void refusesWhatIsNotADesign_data();
  void refusesWhatIsNotADesign();
};

void TestFormDesign::saveAndLoadRoundTrip() {
  host::FormDesign d;
  d.name = "Converte";
  d.widthTwips = 5550;
  d.heightTwips = 4080;
  host::ControlDesign b;
  b.name = "Botao_Importar";
  b.className = "BotaoXP2";
  b.twips = QRect(3825, 3600, 1590, 360);
  b.properties.WriteProperty("Caption", QString("I&mportar"));
  // As `int32_t` this value is negative, so its round trip checks that a value with the top bit
  // set survives.
  b.properties.WriteProperty("cBack", int32_t(0x8000000F));
  d.controls << b;
  host::ControlDesign page;
  page.name = "PICImportacao";
  page.className = "PictureBox";
  page.container = "ABA";
  d.controls << page;

  QTemporaryDir dir;
  const QString path = dir.filePath("form.json");
  QString error;
  QVERIFY2(d.Save(path, &error), qPrintable(error));
  host::FormDesign back;
  QVERIFY2(host::FormDesign::Load(path, &back, &error), qPrintable(error));
  QCOMPARE(back.name, QString("Converte"));
  QCOMPARE(back.widthTwips, 5550);
  QCOMPARE(back.controls.size(), 2);
  // A lower-case name finds "Botao_Importar", and "caption" finds "Caption", so both lookups
  // ignore case.
  const auto* button = back.Find("botao_importar");
  QVERIFY(button);
  QCOMPARE(button->twips, QRect(3825, 3600, 1590, 360));
  QCOMPARE(button->properties.ReadProperty("caption").toString(), QString("I&mportar"));
  QCOMPARE(button->properties.ReadProperty("cBack").toInt(), int32_t(0x8000000F));
  QCOMPARE(back.Find("PICImportacao")->container, QString("ABA"));
}

void TestFormDesign::refusesWhatIsNotADesign_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::newRow("not json") << QByteArray("Caption=I&mportar");
  QTest::newRow("array") << QByteArray("[1, 2]");
  // A control with a name but no class is enough to refuse the whole design.
  QTest::newRow("control without class") << QByteArray(R"({"controls": [{"name": "x"}]})");
}

void TestFormDesign::refusesWhatIsNotADesign() {
  QFETCH(QByteArray, json);
  host::FormDesign d;
  d.name = "kept";
  QString error;
  QVERIFY(!host::FormDesign::FromJson(json, &d, &error));
  QVERIFY(!error.isEmpty());
  // The name set before the failed parse is kept, so a failed `FromJson` leaves the target design
  // unchanged.
  QCOMPARE(d.name, QString("kept"));
}

QTEST_GUILESS_MAIN(TestFormDesign)
#include "tst_form_design.moc"
