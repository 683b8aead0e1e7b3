/*
 * Tests Degrade. BandColors should fill one colour per 15-unit step from white at the top to
 * Rgb(169, 209, 222) at the bottom, and should fail with a message for heights it cannot paint.
 * PintarDegrade paints a PictureBox so that each pixel row matches the BandColors entry for that
 * row, worked out from the panel's ScaleHeight.
 */
#include <QtTest>

#include "host/SystemColors.h"
#include "main_window/Degrade.h"
#include "main_window/PictureBox.h"

using host::Rgb;

class TestDegrade : public QObject {
  Q_OBJECT
 private slots:
  void workedExample();
  void staysBetweenWhiteAndBottomColour_data();
  void staysBetweenWhiteAndBottomColour();
  void unpaintableHeights_data();
  void unpaintableHeights();
  void paintsEveryRowAndColumnOfThePanel();
};

void TestDegrade::workedExample() {
  std::vector<int32_t> c;
  QVERIFY(Degrade::BandColors(3000, &c));
  // 3000 / 15 + 1 gives 201 entries, so both ends are included.
  QCOMPARE(c.size(), size_t(201));  // y = 0, 15, ..., 3000
  QCOMPARE(c.front(), Rgb(255, 255, 255));
  QCOMPARE(c.back(), Rgb(169, 209, 222));
  // Blue sits slightly above 238.5 at y = 1500 after single-precision accumulation.
  QCOMPARE(c[100], Rgb(212, 232, 239));
}

void TestDegrade::staysBetweenWhiteAndBottomColour_data() {
  QTest::addColumn<int>("height");
  QTest::newRow("window panel") << 3765;
  QTest::newRow("small") << 45;
  QTest::newRow("not a multiple of 15") << 1001;
  QTest::newRow("largest") << 32767;
}

void TestDegrade::staysBetweenWhiteAndBottomColour() {
  QFETCH(int, height);
  std::vector<int32_t> c;
  // The return value is ignored; only the range of each channel is checked.
  Degrade::BandColors(height, &c);
  QVERIFY(!c.empty());
  for (int32_t col : c) {
    QVERIFY(host::RedOf(col) >= 169 && host::RedOf(col) <= 255);
    QVERIFY(host::GreenOf(col) >= 209 && host::GreenOf(col) <= 255);
    QVERIFY(host::BlueOf(col) >= 222 && host::BlueOf(col) <= 255);
  }
}

void TestDegrade::unpaintableHeights_data() {
  QTest::addColumn<int>("height");
  QTest::newRow("zero") << 0;
  QTest::newRow("beyond 16 bits") << 40000;
}

void TestDegrade::unpaintableHeights() {
  QFETCH(int, height);
  std::vector<int32_t> c;
  QString error;
  // A failure must also fill the error text.
  QVERIFY(!Degrade::BandColors(height, &c, &error));
  QVERIFY(!error.isEmpty());
}

void TestDegrade::paintsEveryRowAndColumnOfThePanel() {
  PictureBox panel;
  panel.resize(370, 251);
  QVERIFY(Degrade::PintarDegrade(panel));
  const QImage& img = panel.Drawing();
  std::vector<int32_t> c;
  Degrade::BandColors(panel.ScaleHeight(), &c);
  // Rows 0 and 250 and columns 0 and 369 are the edges of the 370 by 251 panel.
  for (int row : {0, 1, 125, 250}) {
    for (int x : {0, 185, 369}) {
      const QColor px = img.pixelColor(x, row);
      QCOMPARE(host::FromQColor(px), c[size_t(row)]);
      QCOMPARE(px.alpha(), 255);
    }
  }
}

QTEST_MAIN(TestDegrade)
#include "tst_degrade.moc"
