// The window on a screen of twice the density (QT_SCALE_FACTOR=2): both controls, the brand
// mark, the paint can and the folder images are drawn at full resolution, not enlarged.
#include <QApplication>
#include <QtTest>

#include "../controls/push_button/painting/DeviceRatioFixture.h"
#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "host/Messages.h"
#include "main_window/Converte.h"
#include "main_window/PictureBox.h"

using device_ratio::MixedBlocks;

class TestWindowAtRatioTwo : public QObject {
  Q_OBJECT
 private slots:
  void picturesAndControlsAtFullResolution();
};

void TestWindowAtRatioTwo::picturesAndControlsAtFullResolution() {
  QTemporaryDir dir;
  host::ScopedRecordingMessages messages;
  Converte::Options options;
  options.settingsPath = dir.filePath("Tevra.ini");
  options.files.database = dir.filePath("Cromavel.mdb");
  options.files.compacted = dir.filePath("CromNew.mdb");
  Converte w(options);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.devicePixelRatioF(), 2.0);
  QCOMPARE(w.size(), QSize(370, 272));  // the logical geometry is unchanged

  // Each grab is in device pixels; a pixel-doubled paint would have no mixed 2 x 2 block.
  struct Part {
    const char* name;
    QWidget* widget;
  };
  for (const Part& part : {Part{"Botao_Importar", w.Botao_Importar}, Part{"ABA", w.ABA},
                           Part{"Picture3", w.Picture3}, Part{"Image1", w.Image1}, Part{"imgAbrir", w.imgAbrir[0]}}) {
    QImage image = part.widget->grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    image.setDevicePixelRatio(1);
    QVERIFY2(MixedBlocks(image, image.rect()) > 10, part.name);
  }
  QCOMPARE(w.ABA->Surface().devicePixelRatio(), 2.0);
  QCOMPARE(w.Image1->pixmap().devicePixelRatio(), 2.0);
  QCOMPARE(w.imgAbrir[1]->pixmap().devicePixelRatio(), 2.0);
  // The button's window region stays in logical pixels: the cut top-left corner.
  QVERIFY(!w.Botao_Importar->mask().contains(QPoint(0, 0)));
  QVERIFY(w.Botao_Importar->mask().contains(QPoint(1, 1)));
}

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  TestWindowAtRatioTwo test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_window_at_ratio_two.moc"
