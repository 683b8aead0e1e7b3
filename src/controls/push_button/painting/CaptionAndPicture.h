#pragma once
// The last step of every paint: the picture (sizes 16 to 48, stretched or fitted, bitmaps with a
// transparent colour, icons, the embossed grey of a disabled button) and then the caption
// (hover colour, embossed or engraved copies, disabled colours), shifted by one pixel when pressed.
#include <QImage>

#include "controls/push_button/painting/ButtonPainting.h"
#include "controls/push_button/painting/Layout.h"
#include "controls/push_button/painting/Surface.h"

namespace button_painting {

// Pixel size and kind of the button's picture, measured by UpdateResource("Picture").
struct PictureInfo {
  int width = 0;
  int height = 0;
  host::PictureKind kind = host::PictureKind::Bitmap;
  bool Usable() const { return width + height > 0; }
};
PictureInfo MeasurePicture(const host::PictureRef& picture);

// Draws bitmap's source area at dest's top-left, shrunk (never enlarged) to fit dest with its
// proportions kept; pixels of the colour of the bitmap's top-left pixel let the target show
// through. A zero source right/bottom means the whole width x height. width and height are the
// picture's size in and the size actually drawn out.
void DrawTransparentBitmap(Surface& target, PixelRect dest, const QImage& bitmap, PixelRect source,
                           int& width, int& height);

// Draws the picture at rect (a working copy of PictureRect); storedLeft is the left of the
// stored PictureRect, which tells whether the copy was shifted for the pressed look.
void DrawPicture(Surface& surface, const ButtonLook& look, const PictureInfo& info, PixelRect rect,
                 int storedLeft, const ContentArea& area);

// Picture, then caption, at the stored rectangles of layout.
void DrawCaptionAndPicture(Surface& surface, const ButtonLook& look, const ContentLayout& layout,
                           const ContentArea& area, const PictureInfo& info, int32_t fill,
                           int32_t disabledTextColor, bool valueOn);

// Combines src, taken as a mask whose white pixels are 1 bits, into the surface at (x, y): where
// the bit is 1 the surface is unchanged, where it is 0 the brush colour is painted (PSDPxax).
void CombineWithBrush(Surface& surface, int x, int y, const QImage& src, int width, int height,
                      int32_t brush);

}  // namespace button_painting
