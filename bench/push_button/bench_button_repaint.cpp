// One full repaint of a 106 x 24 push button (plain, gradient, oval, with picture), presented in
// one copy, against a Fusion-style QPushButton of the same size rendered in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "SampleButtons.h"

using button_painting::ButtonLook;

namespace {

// Median of several batches, in microseconds per call.
double MeasureMicros(const std::function<void()>& once) {
  for (int i = 0; i < 200; ++i) once();  // warm up caches and glyphs
  std::vector<double> batches;
  constexpr int kBatch = 500;
  for (int b = 0; b < 15; ++b) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kBatch; ++i) once();
    batches.push_back(double(t.nsecsElapsed()) / 1000.0 / kBatch);
  }
  std::sort(batches.begin(), batches.end());
  return batches[batches.size() / 2];
}

double MeasureButton(ButtonLook look, QImage& window) {
  button_painting::PaintingEngine engine;
  button_samples::Paint(engine, look);
  return MeasureMicros([&] {
    engine.RepaintButton(look);
    QPainter p(&window);  // the one copy to the window
    p.drawImage(0, 0, engine.Surface());
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QImage window(106, 24, QImage::Format_RGB32);

  struct Case {
    const char* name;
    ButtonLook look;
  };
  std::vector<Case> cases;
  ButtonLook plain = button_samples::DefaultLook(106, 24, QStringLiteral("I&mportar"));
  cases.push_back({"plain", plain});
  ButtonLook gradient = plain;
  gradient.gradientMode = 3;
  gradient.gradientColor = host::Rgb(60, 110, 200);
  cases.push_back({"gradient", gradient});
  ButtonLook oval = plain;
  oval.buttonShape = 4;
  cases.push_back({"oval", oval});
  ButtonLook picture = plain;
  picture.picture = button_samples::SampleBitmap();
  picture.pictureEdge = 16;
  picture.pictureAlign = 1;
  cases.push_back({"with picture", picture});

  std::printf("one full repaint of a 106 x 24 button (median of 15 batches of 500)\n");
  for (Case& c : cases) std::printf("  BotaoXP2 %-14s %8.2f us\n", c.name, MeasureButton(c.look, window));

  QPushButton button(QStringLiteral("I&mportar"));
  button.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font = plain.font;
  button.setFont(font);
  button.resize(106, 24);
  const double fusion = MeasureMicros([&] { button.render(&window); });
  std::printf("  QPushButton Fusion       %8.2f us\n", fusion);
  return 0;
}
