// One full repaint of a 106 x 24 push button (plain, gradient, oval, with picture), presented in
// one copy, against a Fusion-style QPushButton of the same size rendered in the same run; and the
// plain button painted at a device pixel ratio of 2.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SampleButtons.h"
#include "host/Fonts.h"

using button_painting::ButtonLook;

namespace {

constexpr int kBatch = 500;
constexpr int kRounds = 15;

struct Subject {
  std::string name;
  std::function<void()> once;
  std::vector<double> micros;  // per call, one entry per batch
};

// Round-robin batches, so that load from other work on the machine falls on every subject
// alike; each subject reports the median and the best of its batches.
void Measure(std::vector<Subject>& subjects) {
  for (Subject& s : subjects)
    for (int i = 0; i < 200; ++i) s.once();  // warm up caches and glyphs
  for (int round = 0; round < kRounds; ++round) {
    for (Subject& s : subjects) {
      QElapsedTimer t;
      t.start();
      for (int i = 0; i < kBatch; ++i) s.once();
      s.micros.push_back(double(t.nsecsElapsed()) / 1000.0 / kBatch);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  host::InstallProgramFonts();  // the captions in the faces the window uses
  QImage window(106, 24, QImage::Format_RGB32);
  QImage window2(212, 48, QImage::Format_RGB32);  // the window's backing store at ratio 2
  window2.setDevicePixelRatio(2);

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
  // The same button on a screen of twice the density: four times the device pixels.
  ButtonLook plain2 = plain;
  plain2.devicePixelRatio = 2;
  cases.push_back({"plain at ratio 2", plain2});

  std::vector<std::unique_ptr<button_painting::PaintingEngine>> engines;
  std::vector<Subject> subjects;
  for (Case& c : cases) {
    engines.push_back(std::make_unique<button_painting::PaintingEngine>());
    button_painting::PaintingEngine* engine = engines.back().get();
    button_samples::Paint(*engine, c.look);
    const ButtonLook* look = &c.look;
    QImage* target = c.look.devicePixelRatio == 2 ? &window2 : &window;
    subjects.push_back({std::string("BotaoXP2 ") + c.name, [engine, look, target] {
                          engine->RepaintButton(*look);
                          QPainter p(target);  // the one copy to the window
                          p.drawImage(0, 0, engine->Surface());
                        }, {}});
  }
  QPushButton button(QStringLiteral("I&mportar"));
  button.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  button.setFont(plain.font);
  button.resize(106, 24);
  subjects.push_back({"QPushButton Fusion", [&] { button.render(&window); }, {}});

  Measure(subjects);
  std::printf("one full repaint of a 106 x 24 button, us per repaint (%d batches of %d)\n", kRounds, kBatch);
  std::printf("  %-24s %8s %8s\n", "", "median", "best");
  for (Subject& s : subjects) {
    std::sort(s.micros.begin(), s.micros.end());
    std::printf("  %-24s %8.2f %8.2f\n", s.name.c_str(), s.micros[s.micros.size() / 2], s.micros.front());
  }
  return 0;
}
