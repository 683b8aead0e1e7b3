#pragma once
// The XP painting engine behind ButtonPainting, with read access to its derived state (scheme
// colours, shape corners, caption and picture rectangles) for tests and the gallery.
#include <QSize>

#include "controls/push_button/painting/ButtonPainting.h"
#include "controls/push_button/painting/CaptionAndPicture.h"
#include "controls/push_button/painting/ColorScheme.h"
#include "controls/push_button/painting/Layout.h"
#include "controls/push_button/painting/Shapes.h"
#include "controls/push_button/painting/Surface.h"

namespace button_painting {

class PaintingEngine : public ButtonPainting {
 public:
  void UpdateResource(const QString& what, const ButtonLook& look) override;
  int BuildRegion(const ButtonLook& look) override;
  QRegion WindowRegion() const override { return shape_.windowRegion; }
  void CreateSurface(const ButtonLook& look) override;
  void LayoutContent(const ButtonLook& look) override;
  void RepaintButton(const ButtonLook& look) override;
  const QImage& Surface() const override { return surface_.Image(); }
  int PictureWidth() const override { return picture_.width; }
  int PictureHeight() const override { return picture_.height; }

  // Screen size that decides the gradient band width; an invalid size (the default) asks the
  // primary screen at each paint.
  void SetScreenSize(QSize size) { screen_ = size; }

  const SchemeColors& Scheme() const { return scheme_; }
  const ShapeGeometry& Shape() const { return shape_; }
  const ContentLayout& Layout() const { return layout_; }
  const PictureInfo& Picture() const { return picture_; }
  const QFont& CaptionFont() const { return surface_.Font(); }

 private:
  QSize ScreenSize() const;
  ContentArea Area(const ButtonLook& look) const;

  button_painting::Surface surface_;
  SchemeColors scheme_;
  ShapeGeometry shape_;
  ContentLayout layout_;
  PictureInfo picture_;
  QSize screen_;
  bool fontBuilt_ = false;
  bool schemeBuilt_ = false;
  bool shapeBuilt_ = false;
};

// Brings a painting up to date with look the way the button does after loading and on a
// resize: picture, font and colours, then region (look.width takes a widened slanted width),
// surface and layout. A RepaintButton then paints it.
void PrepareButton(ButtonPainting& painting, ButtonLook& look);

}  // namespace button_painting
