#pragma once
// Shared by the gallery and the benchmark: sample pictures and a helper that runs one button
// through the painting engine the way the button model does (resources, region, surface,
// layout, repaint).
#include <QImage>
#include <QRegion>

#include "controls/push_button/painting/PaintingEngine.h"

namespace button_samples {

// A 32 x 32 bitmap on magenta (its transparent colour): a green disc in a dark ring.
host::PictureRef SampleBitmap();
// A 32 x 32 icon with its own transparency: a red ball with a highlight.
host::PictureRef SampleIcon();
// A look with the main window's defaults: button face colours, Verdana 8.25 bold.
button_painting::ButtonLook DefaultLook(int width, int height, const QString& caption);

struct PaintedButton {
  QImage image;
  QRegion region;
};
// Paints look through a fresh engine; the engine is returned for repeated repaints.
PaintedButton Paint(button_painting::PaintingEngine& engine, button_painting::ButtonLook& look);

}  // namespace button_samples
