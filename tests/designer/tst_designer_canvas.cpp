// What the designer shows of the program's window is what the program shows: the same
// fonts, every fixed child of the window at its place and in its stacking, and the
// design's controls drawn pixel for pixel as the window draws them.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/Tabs.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "designer/DesignerWindow.h"
#include "designer/FormCanvas.h"
#include "designer/FormDocument.h"
#include "designer/PropertySheet.h"
#include "host/Messages.h"
#include "main_window/Converte.h"
#include "main_window/PictureBox.h"

namespace {

// Where the window's children stand, as "Class x,y wxh" relative to the window, for the
// children shown: what a person sees, whoever built it.
QStringList ShownChildren(QWidget* window) {
  QStringList list;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    list << QStringLiteral("%1 %2,%3 %4x%5")
                .arg(QLatin1String(w->metaObject()->className()))
                .arg(at.x())
                .arg(at.y())
                .arg(w->width())
                .arg(w->height());
  }
  list.sort();
  return list;
}

// The first pixel where two pictures differ, for the failure message.
QString FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QStringLiteral("pixel %1,%2: %3 and %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
  return {};
}

QImage Picture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

struct Fixture {
  QTemporaryDir dir;
  QString form = dir.filePath(QStringLiteral("Converte.json"));
  host::ScopedRecordingMessages messages;

  // The window's own design, with `from` replaced by `to`.
  explicit Fixture(const QByteArray& from = {}, const QByteArray& to = {}) {
    QByteArray design = Converte::BuiltInFormDesign();
    if (!from.isEmpty()) design.replace(from, to);
    QFile out(form);
    out.open(QIODevice::WriteOnly);
    out.write(design);
  }
  // The program's window as it starts on this design, with no settings and no catalogue.
  std::unique_ptr<Converte> Window(const QString& design) const {
    Converte::Options options;
    options.formDesignPath = design;
    options.settingsPath = dir.filePath(QStringLiteral("Tevra.ini"));
    options.files.database = dir.filePath(QStringLiteral("Cromavel.mdb"));
    options.files.compacted = dir.filePath(QStringLiteral("CromNew.mdb"));
    return std::make_unique<Converte>(options);
  }
};

}  // namespace

class TestDesignerCanvas : public QObject {
  Q_OBJECT

 private slots:
  void controlsDrawAsInTheWindow();
  void canvasShowsEveryChildOfTheWindowAtItsPlace_data();
  void canvasShowsEveryChildOfTheWindowAtItsPlace();
  void fixedChildrenAreNotSelectable();
  void aTabAddedInTheDesignerShowsWhereItRuns();
  void formsOfTheirOwnHaveNoWindowBehind();
};

void TestDesignerCanvas::controlsDrawAsInTheWindow() {
  Fixture f;
  // The designer draws first: nothing of the program has set up the fonts before it.
  designer::DesignerWindow designerWindow;
  QVERIFY(designerWindow.OpenForm(f.form));
  designer::FormDocument& doc = *designerWindow.Document();
  const QImage strip = Picture(doc.Control(QStringLiteral("ABA")));
  const QImage button = Picture(doc.Control(QStringLiteral("Botao_Importar")));

  auto window = f.Window(f.form);
  const QImage runStrip = Picture(window->ABA);
  const QImage runButton = Picture(window->Botao_Importar);
  QVERIFY2(strip == runStrip, qPrintable(FirstDifference(strip, runStrip)));
  QVERIFY2(button == runButton, qPrintable(FirstDifference(button, runButton)));
  // Not two blank pictures: the captions are there.
  QVERIFY(strip.pixel(20, 12) != strip.pixel(2, 30) || button.pixel(button.width() / 2, 8) != button.pixel(1, 1));
  QVERIFY(f.messages.shown.isEmpty());
}

void TestDesignerCanvas::canvasShowsEveryChildOfTheWindowAtItsPlace_data() {
  QTest::addColumn<QByteArray>("from");
  QTest::addColumn<QByteArray>("to");
  QTest::addColumn<bool>("pricePage");
  QTest::newRow("as built in") << QByteArray() << QByteArray() << false;
  // The window opens on the page of the strip's stored selection; so does the canvas.
  QTest::newRow("price page selected") << QByteArray("\"SelectedTab\": 1") << QByteArray("\"SelectedTab\": 2") << true;
  QTest::newRow("strip moved and wider")
      << QByteArray("\"left\": 1485, \"top\": 315, \"width\": 3930") << QByteArray("\"left\": 1200, \"top\": 400, \"width\": 4200")
      << false;
}

void TestDesignerCanvas::canvasShowsEveryChildOfTheWindowAtItsPlace() {
  QFETCH(QByteArray, from);
  QFETCH(QByteArray, to);
  QFETCH(bool, pricePage);
  Fixture f(from, to);
  designer::DesignerWindow designerWindow;
  QVERIFY(designerWindow.OpenForm(f.form));
  designer::FormDocument& doc = *designerWindow.Document();
  QWidget* surface = doc.ProgramSurface();
  QVERIFY(surface);
  auto window = f.Window(f.form);
  QCOMPARE(doc.Canvas()->size(), window->size());
  // Every child the window shows is on the canvas at the same place: the panel, the
  // paint can, the two picture boxes, the line, the pages with their labels, boxes and
  // folder images, and the design's controls where the window puts its own.
  QCOMPARE(window->PiCEmbalagem->isVisibleTo(window.get()), pricePage);
  const QStringList run = ShownChildren(window.get());
  QCOMPARE(ShownChildren(surface), run);
  for (const char* part : {"PictureBox 0,21 370x251", "QLabel 6,21 90x90", "QFrame 0,250 348x1", "BotaoXP2 255,240 106x24"})
    QVERIFY2(run.contains(QLatin1String(part)), part);
  // And drawn alike, pixel for pixel, stacking included.
  const QImage shown = Picture(surface);
  const QImage runs = Picture(window.get());
  QVERIFY2(shown == runs, qPrintable(FirstDifference(shown, runs)));
}

void TestDesignerCanvas::fixedChildrenAreNotSelectable() {
  Fixture f;
  designer::FormDocument doc;
  QVERIFY(doc.Open(f.form));
  designer::FormCanvas* canvas = doc.Canvas();
  canvas->show();
  auto* surface = qobject_cast<Converte*>(doc.ProgramSurface());
  QVERIFY(surface);
  QWidget* strip = doc.Control(QStringLiteral("ABA"));
  // A label on the tab strip's page belongs to the strip: a press on it selects the strip.
  QLabel* label = surface->Label1[0];
  QVERIFY(strip->isAncestorOf(label));
  QTest::mouseClick(canvas, Qt::LeftButton, {}, label->mapTo(canvas, label->rect().center()));
  QCOMPARE(doc.Selected(), strip);
  // The brand mark stands above the strip's tab row, clear of its tabs, and is itself
  // not a control of the design.
  const QPoint mark = surface->Picture3->mapTo(canvas, surface->Picture3->rect().center());
  QVERIFY(!surface->Picture3->geometry().intersects(strip->geometry()));
  QTest::mouseClick(canvas, Qt::LeftButton, {}, mark);
  QCOMPARE(doc.Selected(), nullptr);
  // The gradient panel is the form's ground.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(30, 200));
  QCOMPARE(doc.Selected(), nullptr);
  // A drag there moves nothing.
  const QStringList before = ShownChildren(surface);
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(30, 200));
  QTest::mouseMove(canvas, QPoint(60, 230));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(60, 230));
  QCOMPARE(ShownChildren(surface), before);
  QVERIFY(!doc.IsModified());
  // The window's text boxes take no focus, so no typing reaches them.
  QCOMPARE(surface->TxCromavel->focusPolicy(), Qt::NoFocus);
}

void TestDesignerCanvas::aTabAddedInTheDesignerShowsWhereItRuns() {
  Fixture f;
  designer::DesignerWindow designerWindow;
  QVERIFY(designerWindow.OpenForm(f.form));
  designer::FormDocument& doc = *designerWindow.Document();
  auto* strip = qobject_cast<xpFolioTab*>(doc.Control(QStringLiteral("ABA")));
  std::unique_ptr<designer::PropertySheet> sheet(designerWindow.MakePropertySheet(strip));
  auto* page = qobject_cast<Tabs*>(sheet->Page(QStringLiteral("Tabs")));
  page->findChild<QPushButton*>(QStringLiteral("cmdAddTab"))->click();
  page->findChild<QLineEdit*>(QStringLiteral("txt1"))->setText(QStringLiteral("70"));
  sheet->OkButton()->click();
  QCOMPARE(strip->NumberOfTabs(), 4);
  QVERIFY(doc.Save());
  // The fourth tab runs past the strip's end, and the designer shows it so.
  const QImage shown = Picture(doc.ProgramSurface());
  auto window = f.Window(f.form);
  QCOMPARE(window->ABA->NumberOfTabs(), 4);
  const QImage runs = Picture(window.get());
  QVERIFY2(shown == runs, qPrintable(FirstDifference(shown, runs)));
}

void TestDesignerCanvas::formsOfTheirOwnHaveNoWindowBehind() {
  designer::FormDocument doc;
  doc.New(QStringLiteral("Form1"));
  QVERIFY(!doc.ProgramSurface());
  QCOMPARE(doc.Canvas()->size(), QSize(600, 400));  // 9000 x 6000 twips
  QWidget* button = doc.AddControl(QStringLiteral("BotaoXP2"));
  QCOMPARE(button->parentWidget(), doc.Canvas());
}

QTEST_MAIN(TestDesignerCanvas)
#include "tst_designer_canvas.moc"
