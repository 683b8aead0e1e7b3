#pragma once
// Draws pictures with one colour, the mask colour, left transparent: the destination
// shows through every pixel of that colour. Bitmaps use the mask colour; icons carry
// their own transparency and are drawn with it.
#include <QImage>
#include <cstdint>

#include "host/Picture.h"

class cImageManipulation {
 public:
  // Draws the Width x Height pixels of `picSource` that start at (xSrc, ySrc) at
  // (xDest, yDest) of `hDCDest`, without scaling. `clrMask` is an OLE colour.
  // No picture, or an empty size, draws nothing.
  void PaintTransparentPicture(QImage& hDCDest, const host::PictureRef& picSource, int32_t xDest, int32_t yDest,
                               int32_t Width, int32_t Height, int32_t xSrc, int32_t ySrc, int32_t clrMask) const;
  // The same for a source that is already an image.
  void PaintTransparentDC(QImage& hDCDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                          const QImage& hdcSrc, int32_t xSrc, int32_t ySrc, int32_t clrMask) const;
};
