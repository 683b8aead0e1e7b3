/*
 * Builds the button's look on an offscreen surface: PaintingEngine keeps the caption font, colour
 * scheme, measured picture, shape geometry and content layout, each made by its own step, and
 * RepaintButton hands them together to PaintButton. PrepareButton runs the steps in dependency
 * order; elsewhere a missing font or scheme is built on demand and a missing shape is replaced by
 * a rectangle.
 */
#include "controls/push_button/painting/ButtonPainting.h"

#include <QGuiApplication>
#include <QScreen>

#include "controls/push_button/painting/FaceAndFrame.h"
#include "controls/push_button/painting/PaintingEngine.h"

namespace button_painting {

// Dispatches on the resource name; any other name changes nothing.
void PaintingEngine::UpdateResource(const QString& what, const ButtonLook& look) {
  if (what == QLatin1String("Font")) {
    surface_.SetFont(BuildCaptionFont(look.font));
    fontBuilt_ = true;
  } else if (what == QLatin1String("BackColor")) {
    scheme_ = BuildSchemeColors(look);
    schemeBuilt_ = true;
  } else if (what == QLatin1String("Picture")) {
    picture_ = MeasurePicture(look.picture);
  }
}

// Clears the surface clip after the shape changes; the returned shape width is what PrepareButton
// stores as the look's width.
int PaintingEngine::BuildRegion(const ButtonLook& look) {
  shape_ = BuildShape(look.buttonShape, look.width, look.height);
  shapeBuilt_ = true;
  surface_.ClearClip();
  return shape_.width;
}

void PaintingEngine::CreateSurface(const ButtonLook& look) {
  if (!fontBuilt_) UpdateResource(QStringLiteral("Font"), look);
  surface_.Create(look.width, look.height, look.devicePixelRatio);
}

// For example a 90-wide button with no shape yet gets the area of a rectangle spanning 0..90.
ContentArea PaintingEngine::Area(const ButtonLook& look) const {
  // Before the first region is built the button counts as a plain rectangle.
  if (!shapeBuilt_) return ComputeContentArea(ShapeRectangle, look.width, 0, look.width);
  return ComputeContentArea(look.buttonShape, look.width, shape_.bottomLeftX, shape_.topRightX);
}

void PaintingEngine::LayoutContent(const ButtonLook& look) {
  if (!fontBuilt_) UpdateResource(QStringLiteral("Font"), look);
  layout_ = button_painting::LayoutContent(look, Area(look), surface_.Font(), picture_.Usable());
}

// The primary screen is asked for only when a GUI application exists, since a core-only
// application has no screens.
QSize PaintingEngine::ScreenSize() const {
  if (screen_.isValid()) return screen_;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
  return QSize(0, 0);  // a failed query counts as 0
}

void PaintingEngine::RepaintButton(const ButtonLook& look) {
  // A zero or negative size draws nothing.
  if (look.width <= 0 || look.height <= 0) return;
  // A model that missed a resize or a move to a screen of another pixel ratio still gets a
  // surface of the right size.
  if (surface_.Width() != look.width || surface_.Height() != look.height ||
      surface_.Ratio() != look.devicePixelRatio)
    CreateSurface(look);
  if (!schemeBuilt_) UpdateResource(QStringLiteral("BackColor"), look);
  // The rectangle is built for this repaint only; shapeBuilt_ stays false until BuildRegion runs.
  ShapeGeometry fallback;
  const ShapeGeometry* shape = &shape_;
  if (!shapeBuilt_) {
    fallback = BuildShape(ShapeRectangle, look.width, look.height);
    shape = &fallback;
  }
  const PaintInput in{look, scheme_, *shape, layout_, picture_, ScreenSize()};
  PaintButton(surface_, in);
}

// The order matters: layout reads the measured picture and font, the surface and layout use the
// width BuildRegion returns, and the content area needs the built shape.
void PrepareButton(ButtonPainting& painting, ButtonLook& look) {
  painting.UpdateResource(QStringLiteral("Picture"), look);
  painting.UpdateResource(QStringLiteral("Font"), look);
  painting.UpdateResource(QStringLiteral("BackColor"), look);
  look.width = painting.BuildRegion(look);
  painting.CreateSurface(look);
  painting.LayoutContent(look);
}

std::unique_ptr<ButtonPainting> CreateButtonPainting() { return std::make_unique<PaintingEngine>(); }

}  // namespace button_painting
