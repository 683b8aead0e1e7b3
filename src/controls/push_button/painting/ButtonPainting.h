#pragma once
// The painting side of the push button BotaoXP2: its off-screen surface and caption font,
// the stored scheme colours, the caption and picture layout and the window region.
// The button model fills a ButtonLook from its fields and calls these entry points when
// a property, the state or the size changes; painting never reads the widget itself.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>

#include "host/Picture.h"
#include "host/SystemColors.h"

namespace button_painting {

// State bits of the button (StateFlags).
enum StateFlag : int16_t { DefaultLook = 1, Pressed = 2, Hover = 4 };

// Everything painting reads from the button model, as plain data.
struct ButtonLook {
  int width = 0;   // client size in pixels
  int height = 0;
  // Device pixels a logical pixel of the screen the button is shown on: the surface is painted
  // at that resolution (1: one surface pixel a client pixel).
  qreal devicePixelRatio = 1.0;
  QString caption;
  int32_t captionAlign = 2;  // 0 left, 1 right, 2 centre
  int32_t captionStyle = 0;  // 0 flat, 1 embossed, 2 engraved
  int32_t buttonStyle = 2;   // always 2 (XP)
  int32_t buttonShape = 0;   // 0..6
  int16_t stateFlags = 0;    // StateFlag bits
  bool showFocusRect = true;
  int32_t hoverBackColor = host::kColorButtonFace;
  int32_t hoverForeColor = host::kColorButtonText;
  int32_t hoverColorLocks = 0;
  int32_t gradientMode = 0;  // 0..4
  int32_t gradientColor = 0;
  int32_t mode = 0;          // 0 push, 1 toggle, 2 option
  bool value = false;
  host::PictureRef picture;
  int32_t pictureAlign = 0;  // 0..5
  int16_t pictureEdge = 0;   // 16, 24, 32, 40, 48 (0 counts as 16)
  int32_t backColor = host::kColorButtonFace;
  int32_t foreColor = host::kColorButtonText;
  QFont font;
  bool enabled = true;
  bool hasFocus = false;
  int32_t containerColor = host::Rgb(212, 208, 200);  // RGB, already translated
  bool hoverTimerOn = false;
  bool leftButtonDown = false;
};

// The look with no state shown (not hovered, pressed or default, no mouse button down): what the
// button has painted before it shows a state, which some shapes keep around it.
inline ButtonLook RestingLook(ButtonLook look) {
  look.stateFlags = 0;
  look.hoverTimerOn = false;
  look.leftButtonDown = false;
  return look;
}

class ButtonPainting {
 public:
  virtual ~ButtonPainting() = default;

  // "Font" rebuilds the caption font, "BackColor" the stored scheme colours,
  // "Picture" measures the picture; any other name does nothing.
  virtual void UpdateResource(const QString& what, const ButtonLook& look) = 0;
  // Rebuilds the window region for the shape. Returns the width the control must have:
  // a slanted button that is too narrow is widened; otherwise look.width.
  virtual int BuildRegion(const ButtonLook& look) = 0;
  // The window mask from the last BuildRegion (empty before the first one).
  virtual QRegion WindowRegion() const = 0;
  // (Re)creates the off-screen surface for look.width x look.height.
  virtual void CreateSurface(const ButtonLook& look) = 0;
  // Lays caption and picture out again (measuring).
  virtual void LayoutContent(const ButtonLook& look) = 0;
  // Paints the whole button into the surface.
  virtual void RepaintButton(const ButtonLook& look) = 0;
  // The painted surface, presented to the window in one copy; its device pixel ratio is
  // look.devicePixelRatio, so drawn at the origin it covers exactly the client area.
  virtual const QImage& Surface() const = 0;
  // Pixel size of the picture measured by UpdateResource("Picture"); 0 x 0 when none.
  virtual int PictureWidth() const = 0;
  virtual int PictureHeight() const = 0;
};

// The real painting engine.
std::unique_ptr<ButtonPainting> CreateButtonPainting();

}  // namespace button_painting
