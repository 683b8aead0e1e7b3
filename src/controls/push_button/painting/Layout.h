#pragma once
// Where the push button's caption and picture go: the content area left free by the slants,
// room reserved for a side, top or bottom picture, caption placement by CaptionAlign and the
// final clamping into the face.
#include <QFont>
#include <QRect>
#include <QString>

#include "controls/push_button/painting/ButtonPainting.h"

namespace button_painting {

// Rectangle as the painting rules use it: right and bottom are exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  void Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
  bool operator==(const PixelRect&) const = default;
};

enum PictureAlignKind {
  ImgAlignLeftEdge = 0,
  ImgAlignLeftOfCaption = 1,
  ImgAlignRightEdge = 2,
  ImgAlignRightOfCaption = 3,
  ImgAlignTopCenter = 4,
  ImgAlignBottomCenter = 5,
};

// Part of the face available to caption and picture (the slants take a share of their width).
struct ContentArea {
  int left = 0;
  int right = 0;
  int width = 0;
};
ContentArea ComputeContentArea(int shape, int w, int bottomLeftX, int topRightX);

// PictureEdge with the 0 of a new instance counting as 16.
inline int EffectivePictureEdge(const ButtonLook& look) {
  return look.pictureEdge == 0 ? 16 : look.pictureEdge;
}

// The caption as drawn: "||" is a line break.
QString CaptionText(const QString& caption);
// Qt text flags of the caption: word wrap, access-key marker, horizontal alignment, top.
int CaptionTextFlags(int captionAlign);

struct ContentLayout {
  PixelRect captionRect;
  PixelRect pictureRect;  // empty when there is no usable picture
};

// Measures the caption in captionFont and places caption and picture for look on a control
// whose shape has the given corner positions. pictureUsable: the picture has a pixel size.
ContentLayout LayoutContent(const ButtonLook& look, const ContentArea& area, const QFont& captionFont,
                            bool pictureUsable);

}  // namespace button_painting
