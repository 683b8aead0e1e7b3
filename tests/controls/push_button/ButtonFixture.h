#pragma once
// Shared pieces of the push button tests: a painting engine that records what the
// model asks of it, a form with a recording host, and a log of the button's events.
#include <QStringList>
#include <QWidget>
#include <memory>

#include "controls/push_button/BotaoXP2.h"
#include "controls/push_button/painting/ButtonPainting.h"
#include "host/ControlHost.h"

// Records each painting request as "UpdateResource:<what>", "BuildRegion", "CreateSurface",
// "LayoutContent" or "RepaintButton". Slanted shapes can be made to ask for a wider button.
class RecordingPainting : public button_painting::ButtonPainting {
 public:
  void UpdateResource(const QString& what, const button_painting::ButtonLook& look) override {
    calls << QStringLiteral("UpdateResource:") + what;
    if (what == QLatin1String("Picture")) {
      pictureWidth = look.picture ? look.picture->Width() : 0;
      pictureHeight = look.picture ? look.picture->Height() : 0;
    }
  }
  int BuildRegion(const button_painting::ButtonLook& look) override {
    calls << QStringLiteral("BuildRegion");
    const int w = (look.buttonShape >= 1 && look.buttonShape <= 3) ? std::max(look.width, minimumSlantWidth)
                                                                   : look.width;
    if (look.buttonShape >= 4)
      region = QRegion(0, 0, w + 1, look.height + 1, QRegion::Ellipse);
    else
      region = QRegion(0, 0, w, look.height);
    return w;
  }
  QRegion WindowRegion() const override { return region; }
  void CreateSurface(const button_painting::ButtonLook& look) override {
    calls << QStringLiteral("CreateSurface");
    surface = QImage(std::max(look.width, 0), std::max(look.height, 0), QImage::Format_RGB32);
    surface.fill(Qt::gray);
  }
  void LayoutContent(const button_painting::ButtonLook&) override { calls << QStringLiteral("LayoutContent"); }
  void RepaintButton(const button_painting::ButtonLook& look) override {
    calls << QStringLiteral("RepaintButton");
    lastLook = look;
  }
  const QImage& Surface() const override { return surface; }
  int PictureWidth() const override { return pictureWidth; }
  int PictureHeight() const override { return pictureHeight; }

  QStringList calls;
  button_painting::ButtonLook lastLook;
  QRegion region;
  QImage surface;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int minimumSlantWidth = 0;
};

// Pictures for the tests: a bitmap (not usable as a cursor) and an icon.
inline host::PictureRef TestBitmap(int w = 16, int h = 16) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::red);
  return host::MakeBitmap(img);
}

inline host::PictureRef TestIcon() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::blue);
  return host::MakeIcon(img);
}

// A form (the container window) holding buttons served by one recording host.
struct Form {
  Form() {
    window.resize(300, 200);
    host.SetInstanceName(QStringLiteral("BotaoXP21"));
  }
  // A new button as the form designer places it; `design` switches the host to design mode.
  BotaoXP2* NewButton(QWidget* container = nullptr, RecordingPainting** painting = nullptr) {
    auto fake = std::make_unique<RecordingPainting>();
    if (painting) *painting = fake.get();
    auto* b = new BotaoXP2(&host, container ? container : &window, std::move(fake));
    b->InitNewInstance();
    b->setGeometry(20, 20, 100, 30);
    return b;
  }
  // A button loaded from a persisted property set.
  BotaoXP2* LoadButton(const host::PropertyBag& bag, QWidget* container = nullptr,
                       RecordingPainting** painting = nullptr) {
    auto fake = std::make_unique<RecordingPainting>();
    if (painting) *painting = fake.get();
    auto* b = new BotaoXP2(&host, container ? container : &window, std::move(fake));
    b->setGeometry(20, 20, 100, 30);
    b->ReadProperties(bag);
    return b;
  }
  void Clear(RecordingPainting* painting) {
    host.ClearRecords();
    if (painting) painting->calls.clear();
  }

  host::RecordingHost host;
  QWidget window;
};

// The button's events in the order raised, e.g. "MouseDown(1,0)", "Click", "KeyUp(32,0)".
// MouseMove is left out unless asked for, since a real cursor produces many.
class EventLog {
 public:
  explicit EventLog(BotaoXP2* b, bool withMoves = false) {
    QObject::connect(b, &BotaoXP2::MouseDown, b, [this](int16_t& bt, int16_t& s, float&, float&) {
      events << QStringLiteral("MouseDown(%1,%2)").arg(bt).arg(s);
    });
    QObject::connect(b, &BotaoXP2::MouseUp, b, [this](int16_t& bt, int16_t& s, float&, float&) {
      events << QStringLiteral("MouseUp(%1,%2)").arg(bt).arg(s);
    });
    if (withMoves)
      QObject::connect(b, &BotaoXP2::MouseMove, b, [this](int16_t& bt, int16_t&, float&, float&) {
        events << QStringLiteral("MouseMove(%1)").arg(bt);
      });
    QObject::connect(b, &BotaoXP2::KeyDown, b, [this](int16_t& k, int16_t& s) {
      events << QStringLiteral("KeyDown(%1,%2)").arg(k).arg(s);
    });
    QObject::connect(b, &BotaoXP2::KeyUp, b, [this](int16_t& k, int16_t& s) {
      events << QStringLiteral("KeyUp(%1,%2)").arg(k).arg(s);
    });
    QObject::connect(b, &BotaoXP2::KeyPress, b, [this](int16_t& a) { events << QStringLiteral("KeyPress(%1)").arg(a); });
    QObject::connect(b, &BotaoXP2::MouseOnButton, b, [this](bool& on) {
      events << QStringLiteral("MouseOnButton(%1)").arg(on ? "True" : "False");
    });
    QObject::connect(b, &BotaoXP2::Click, b, [this] { events << QStringLiteral("Click"); });
    QObject::connect(b, &BotaoXP2::DoubleClick, b, [this](int16_t& bt) {
      events << QStringLiteral("DoubleClick(%1)").arg(bt);
    });
  }
  QStringList Take() {
    QStringList out = events;
    events.clear();
    return out;
  }
  QStringList events;
};
