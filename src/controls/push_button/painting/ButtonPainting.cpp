#include "controls/push_button/painting/ButtonPainting.h"

#include <QPainter>

namespace button_painting {
namespace {

// Placeholder engine: fills the face and measures the picture, until the full XP look lands.
class PlainPainting : public ButtonPainting {
 public:
  void UpdateResource(const QString& what, const ButtonLook& look) override {
    if (what == QLatin1String("Picture")) {
      pw_ = look.picture ? look.picture->Width() : 0;
      ph_ = look.picture ? look.picture->Height() : 0;
    }
  }
  int BuildRegion(const ButtonLook& look) override {
    region_ = QRegion(0, 0, look.width, look.height);
    return look.width;
  }
  QRegion WindowRegion() const override { return region_; }
  void CreateSurface(const ButtonLook& look) override {
    surface_ = QImage(qMax(look.width, 0), qMax(look.height, 0), QImage::Format_RGB32);
  }
  void LayoutContent(const ButtonLook&) override {}
  void RepaintButton(const ButtonLook& look) override {
    if (surface_.isNull()) return;
    surface_.fill(host::ToQColor(look.backColor));
  }
  const QImage& Surface() const override { return surface_; }
  int PictureWidth() const override { return pw_; }
  int PictureHeight() const override { return ph_; }

 private:
  QImage surface_;
  QRegion region_;
  int pw_ = 0, ph_ = 0;
};

}  // namespace

std::unique_ptr<ButtonPainting> CreateButtonPainting() { return std::make_unique<PlainPainting>(); }

}  // namespace button_painting
