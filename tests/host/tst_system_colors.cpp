/*
 * Checks that TranslateColor turns system colour indices into RGB, gives 0 for an index past its
 * table and leaves plain RGB values unchanged. Each value also survives a trip through QColor.
 */
#include <QtTest>

#include "host/SystemColors.h"

using namespace host;

class TestSystemColors : public QObject {
  Q_OBJECT
 private slots:
  void translate_data();
  void translate();
};

void TestSystemColors::translate_data() {
  QTest::addColumn<int>("color");
  QTest::addColumn<int>("rgb");
  QTest::newRow("button face") << int(kColorButtonFace) << Rgb(212, 208, 200);
  QTest::newRow("button text") << int(kColorButtonText) << Rgb(0, 0, 0);
  QTest::newRow("window") << int(kColorWindow) << Rgb(255, 255, 255);
  QTest::newRow("3D highlight") << int(kColor3DHighlight) << Rgb(255, 255, 255);
  // A raw index of 16 is used in place of a named constant and must give the button shadow grey.
  QTest::newRow("button shadow") << int(SystemColor(16)) << Rgb(128, 128, 128);
  QTest::newRow("index beyond the table") << int(SystemColor(200)) << 0;
  QTest::newRow("rgb unchanged") << Rgb(1, 2, 3) << Rgb(1, 2, 3);
  QTest::newRow("white unchanged") << 0xFFFFFF << 0xFFFFFF;
}

void TestSystemColors::translate() {
  QFETCH(int, color);
  QFETCH(int, rgb);
  QCOMPARE(TranslateColor(color), rgb);
  // The trip to QColor and back must give the same translated RGB as TranslateColor.
  QCOMPARE(FromQColor(ToQColor(color)), rgb);
}

QTEST_GUILESS_MAIN(TestSystemColors)
#include "tst_system_colors.moc"
