// button-gallery: every shape of the push button in every look, the gradients, caption styles
// and alignments and the picture sizes and placements, painted straight through the painting
// engine. `--screenshot FILE.png` writes the gallery to a PNG and quits; otherwise it is shown.
#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "SampleButtons.h"
#include "host/Fonts.h"

using button_painting::ButtonLook;
using button_samples::DefaultLook;

namespace {

// A column is 128 pixels wide, so buttons 106 to 120 pixels wide keep a gap, and a row is 40
// pixels, enough for the 32-pixel ovals; taller rows advance by their own amounts.
constexpr int kColumnWidth = 128;
constexpr int kLabelWidth = 120;
constexpr int kRowHeight = 40;

// Holds one RGB32 canvas with a painter that is active from construction until Image() ends it, so
// Image() must come after every Title, Label and Button call. The destructor ends the painter only
// while it is still active, so calling Image() and then destroying the Gallery does not end it
// twice.
class Gallery {
 public:
  explicit Gallery(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    // The same colour as containerColor in DefaultLook, so a button's surround blends into the
    // page.
    image_.fill(qRgb(236, 233, 216));
    painter_.begin(&image_);
    labelFont_ = QFont(QStringLiteral("DejaVu Sans"));
    labelFont_.setPixelSize(11);
  }
  ~Gallery() {
    if (painter_.isActive()) painter_.end();
  }

  void Title(int y, const QString& text) {
    QFont f = labelFont_;
    f.setBold(true);
    f.setPixelSize(13);
    painter_.setFont(f);
    painter_.setPen(QColor(0, 0, 0));
    // The baseline at y + 16 keeps the title inside the 26-pixel band that BuildGallery advances
    // past each title.
    painter_.drawText(QPoint(8, y + 16), text);
  }
  void Label(int x, int y, int w, const QString& text) {
    painter_.setFont(labelFont_);
    painter_.setPen(QColor(60, 60, 60));
    painter_.drawText(QRect(x, y, w, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  // The look is taken by value, so the caller's copy is untouched, and one engine paints the
  // resting look first and then the requested one.
  void Button(int x, int y, ButtonLook look) {
    // As on screen, the button has been painted at rest before it shows a state (the flat
    // oval keeps its resting surround while pressed).
    button_painting::PaintingEngine engine;
    ButtonLook atRest = button_painting::RestingLook(look);
    button_samples::Paint(engine, atRest);
    const auto painted = button_samples::Paint(engine, look);
    painter_.save();
    // Clipping to the engine's window region, moved to the button's position, keeps the page
    // colour outside the shape, for example at the corners of an oval.
    painter_.setClipRegion(painted.region.translated(x, y));
    painter_.drawImage(x, y, painted.image);
    painter_.restore();
  }
  const QImage& Image() {
    painter_.end();
    return image_;
  }

 private:
  QImage image_;
  QPainter painter_;
  QFont labelFont_;
};

// A column heading and a function that turns a default look into that state.
struct LookCase {
  const char* name;
  void (*apply)(ButtonLook&);
};

// Later sections index this table by position: 1 is hover, 2 pressed and 4 disabled, and the last
// section applies the first five entries.
const LookCase kLooks[] = {
    {"normal", [](ButtonLook&) {}},
    {"hover", [](ButtonLook& l) { l.stateFlags = button_painting::Hover; l.hoverTimerOn = true; }},
    {"pressed",
     [](ButtonLook& l) {
       // Pressed also keeps Hover, the hover timer and the left button down, as a press under the
       // pointer would leave them.
       l.stateFlags = button_painting::Hover | button_painting::Pressed;
       l.hoverTimerOn = true;
       l.leftButtonDown = true;
     }},
    {"default", [](ButtonLook& l) { l.stateFlags = button_painting::DefaultLook; }},
    {"disabled", [](ButtonLook& l) { l.enabled = false; }},
    {"checked", [](ButtonLook& l) { l.mode = 1; l.value = true; }},
    {"default+hover",
     [](ButtonLook& l) { l.stateFlags = button_painting::DefaultLook | button_painting::Hover; l.hoverTimerOn = true; }},
};

// The index is the buttonShape value set in the first section; indexes 4 and above are ovals,
// which are painted 32 pixels high.
const char* kShapes[] = {"rectangle", "slant left", "slant right", "slant both",
                         "oval", "oval flat", "oval outline"};

// Stacks the sections from top to bottom with y as the top of the next band: each title advances
// 26, a row of column labels advances 18, and each button row advances its height plus a gap. The
// canvas is a fixed 1560 pixels high and is cropped at the end; the width with seven looks is 120
// + 7 * 128 + 16 = 1032.
QImage BuildGallery() {
  const int looks = int(std::size(kLooks));
  const int width = kLabelWidth + looks * kColumnWidth + 16;
  Gallery g(width, 1560);
  int y = 8;

  g.Title(y, QStringLiteral("Shapes and looks (106 x 24; ovals 106 x 32)"));
  y += 26;
  for (int c = 0; c < looks; ++c) g.Label(kLabelWidth + c * kColumnWidth, y, kColumnWidth, kLooks[c].name);
  y += 18;
  for (int s = 0; s < 7; ++s) {
    g.Label(8, y + 4, kLabelWidth, kShapes[s]);
    for (int c = 0; c < looks; ++c) {
      ButtonLook look = DefaultLook(106, s >= 4 ? 32 : 24, QStringLiteral("I&mportar"));
      look.buttonShape = s;
      kLooks[c].apply(look);
      g.Button(kLabelWidth + c * kColumnWidth, y, look);
    }
    y += kRowHeight;
  }

  y += 8;
  g.Title(y, QStringLiteral("Gradients (white to blue): left-right, right-left, top-bottom, bottom-top"));
  y += 26;
  const char* gradientLooks[] = {"normal", "hover (other colour)", "pressed", "disabled", "oval"};
  for (int c = 0; c < 5; ++c) g.Label(kLabelWidth + c * kColumnWidth, y, kColumnWidth, gradientLooks[c]);
  y += 18;
  for (int mode = 1; mode <= 4; ++mode) {
    g.Label(8, y + 4, kLabelWidth, QStringLiteral("GradientMode %1").arg(mode));
    for (int c = 0; c < 5; ++c) {
      ButtonLook look = DefaultLook(106, c == 4 ? 32 : 24, QStringLiteral("&Gravar"));
      look.gradientMode = mode;
      look.backColor = host::Rgb(208, 208, 208);
      look.gradientColor = host::Rgb(60, 110, 200);
      // Hover shows the gradient colour, so only column 1, which sets its own colour, looks
      // different on hover.
      look.hoverBackColor = look.gradientColor;
      if (c == 1) { kLooks[1].apply(look); look.hoverBackColor = host::Rgb(200, 150, 60); }
      if (c == 2) kLooks[2].apply(look);
      // Column 3 takes the disabled entry at index 4, since index 3 is the default look.
      if (c == 3) kLooks[4].apply(look);
      if (c == 4) look.buttonShape = 4;
      g.Button(kLabelWidth + c * kColumnWidth, y, look);
    }
    y += kRowHeight;
  }

  y += 8;
  g.Title(y, QStringLiteral("Caption styles and alignments (grey face RGB(128,128,128))"));
  y += 26;
  const char* styles[] = {"flat", "embossed", "engraved"};
  const char* aligns[] = {"left", "right", "centre"};
  for (int a = 0; a < 3; ++a) g.Label(kLabelWidth + a * kColumnWidth, y, kColumnWidth, aligns[a]);
  g.Label(kLabelWidth + 3 * kColumnWidth, y, kColumnWidth, "two lines (||), 106 x 36");
  // The last column's label gets two column widths, because nothing stands to its right.
  g.Label(kLabelWidth + 4 * kColumnWidth, y, 2 * kColumnWidth, "one word wider than 60 x 24");
  y += 18;
  for (int st = 0; st < 3; ++st) {
    g.Label(8, y + 4, kLabelWidth, styles[st]);
    for (int a = 0; a < 3; ++a) {
      ButtonLook look = DefaultLook(106, 24, QStringLiteral("Caption"));
      look.backColor = host::Rgb(128, 128, 128);
      look.hoverBackColor = look.backColor;
      look.captionStyle = st;
      look.captionAlign = a;
      g.Button(kLabelWidth + a * kColumnWidth, y, look);
    }
    ButtonLook twoLines = DefaultLook(106, 36, QStringLiteral("Linha um||&Linha dois"));
    twoLines.captionStyle = st;
    g.Button(kLabelWidth + 3 * kColumnWidth, y, twoLines);
    // Sixty pixels is narrower than the word, which shows what the engine does with a caption that
    // cannot fit.
    ButtonLook longWord = DefaultLook(60, 24, QStringLiteral("Extraordinario"));
    longWord.captionStyle = st;
    g.Button(kLabelWidth + 4 * kColumnWidth, y, longWord);
    y += kRowHeight;
  }

  y += 8;
  g.Title(y, QStringLiteral("Pictures: alignments 0-5 (bitmap 16, 24, 32 with magenta transparency; icon)"));
  y += 26;
  const char* picAligns[] = {"left edge", "left of caption", "right edge", "right of caption",
                             "top centre", "bottom centre"};
  for (int a = 0; a < 6; ++a) g.Label(kLabelWidth + a * kColumnWidth, y, kColumnWidth, picAligns[a]);
  y += 18;
  const int edges[] = {16, 24, 32};
  for (int e = 0; e < 3; ++e) {
    g.Label(8, y + 4, kLabelWidth, QStringLiteral("ImgSize%1").arg(edges[e]));
    for (int a = 0; a < 6; ++a) {
      const bool vertical = a >= 4;
      // Top and bottom placements stack the picture over or under the caption, so they get edge +
      // 30 pixels; side placements need edge + 10, at least 24. For edge 32 that is 62 and 42; for
      // edge 16 it is 46 and 26.
      ButtonLook look = DefaultLook(120, vertical ? edges[e] + 30 : std::max(24, edges[e] + 10),
                                    QStringLiteral("Abrir"));
      look.picture = button_samples::SampleBitmap();
      look.pictureEdge = int16_t(edges[e]);
      look.pictureAlign = a;
      g.Button(kLabelWidth + a * kColumnWidth, y, look);
    }
    // The advance follows the tallest button of the row: 46 high gets 52, 54 gets 60 and 62 gets
    // 70.
    y += (e == 2 ? 70 : e == 1 ? 60 : 52);
  }
  g.Label(8, y + 4, kLabelWidth, "icon / disabled");
  for (int a = 0; a < 6; ++a) {
    ButtonLook look = DefaultLook(120, 36, QStringLiteral("Abrir"));
    // Even columns get the icon and odd columns the bitmap.
    look.picture = a % 2 == 0 ? button_samples::SampleIcon() : button_samples::SampleBitmap();
    look.pictureEdge = 24;
    // Columns 0 and 1 use alignment 1, columns 2 and 3 alignment 3, and columns 4 and 5 alignment
    // 0.
    look.pictureAlign = a < 2 ? 1 : a < 4 ? 3 : 0;
    // After the next two lines, columns 0, 1 and 4 are enabled and columns 2, 3 and 5 are
    // disabled, so each placement is shown in both states.
    look.enabled = a % 4 < 2 ? a < 2 ? true : false : a >= 4;
    if (a >= 2 && a < 4) look.enabled = false;
    if (a >= 4) { look.gradientMode = 3; look.gradientColor = host::Rgb(160, 190, 230); look.enabled = a == 4; }
    g.Button(kLabelWidth + a * kColumnWidth, y, look);
  }
  // Fifty pixels for the 36-pixel-high buttons of this row.
  y += 50;

  g.Label(8, y + 4, kLabelWidth, "ImgSize40 / 48");
  {
    // x steps one column per button, so the oval lands in the fifth column.
    int x = kLabelWidth;
    for (int i = 0; i < 4; ++i) {
      ButtonLook look = DefaultLook(110, 56, QStringLiteral("Fundo"));
      look.picture = i % 2 ? button_samples::SampleIcon() : button_samples::SampleBitmap();
      // In order: bitmap at 40, icon at 40 pressed, bitmap at 48, icon at 48.
      look.pictureEdge = i < 2 ? 40 : 48;
      if (i == 1) kLooks[2].apply(look);
      g.Button(x, y, look);
      x += kColumnWidth;
    }
    ButtonLook oval = DefaultLook(110, 56, QStringLiteral("Oval"));
    oval.buttonShape = 4;
    oval.picture = button_samples::SampleIcon();
    oval.pictureEdge = 48;
    g.Button(x, y, oval);
  }
  y += 70;

  g.Title(y, QStringLiteral("Main window's button (Verdana 8.25 bold): normal, hover, pressed, default, disabled"));
  y += 26;
  // The first five entries of kLooks are the five states the title names.
  for (int c = 0; c < 5; ++c) {
    ButtonLook look = DefaultLook(106, 24, QStringLiteral("I&mportar"));
    look.gradientColor = 0;
    kLooks[c].apply(look);
    g.Button(kLabelWidth + c * kColumnWidth, y, look);
  }
  y += kRowHeight;
  // Keeps only the height that was used, plus an 8-pixel margin below the last row.
  return g.Image().copy(0, 0, width, y + 8);
}

}  // namespace

// With --screenshot it writes the PNG and returns 1 if the save fails, 0 otherwise; without it, it
// shows the image in a scroll area and runs the event loop.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  host::InstallProgramFonts();  // the captions in the faces the window uses
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Gallery of the push button's painting"));
  parser.addHelpOption();
  QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                QStringLiteral("Write the gallery to FILE.png and quit."),
                                QStringLiteral("FILE.png"));
  parser.addOption(screenshot);
  parser.process(app);

  const QImage gallery = BuildGallery();
  if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
    if (!gallery.save(file, "PNG")) {
      qCritical("button-gallery: cannot write %s", qPrintable(file));
      return 1;
    }
    return 0;
  }
  QScrollArea area;
  // The scroll area takes ownership of the label through setWidget, so the label is never deleted
  // by hand.
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(gallery));
  area.setWidget(label);
  // The window fits the image plus a 24-pixel margin, capped at 1400 x 900, and scrolls beyond
  // that.
  area.resize(std::min(gallery.width() + 24, 1400), std::min(gallery.height() + 24, 900));
  area.setWindowTitle(QStringLiteral("button-gallery"));
  area.show();
  return app.exec();
}
