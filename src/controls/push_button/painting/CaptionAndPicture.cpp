#include "controls/push_button/painting/CaptionAndPicture.h"

#include <QPainter>
#include <algorithm>

#include "controls/push_button/painting/ColorScheme.h"
#include "controls/push_button/painting/Shapes.h"

namespace button_painting {

PictureInfo MeasurePicture(const host::PictureRef& picture) {
  PictureInfo info;
  if (!picture || picture->Image().isNull()) return info;
  info.kind = picture->Kind() == host::PictureKind::Icon ? host::PictureKind::Icon
                                                           : host::PictureKind::Bitmap;
  info.width = picture->Width();
  info.height = picture->Height();
  return info;
}

void DrawTransparentBitmap(Surface& target, PixelRect dest, const QImage& bitmap, PixelRect source,
                           int& width, int& height) {
  if (bitmap.isNull() || width <= 0 || height <= 0) return;
  if (source.right == 0) source.right = source.left + width;
  if (source.bottom == 0) source.bottom = source.top + height;
  const int sourceWidth = source.Width(), sourceHeight = source.Height();
  const int destWidth = dest.right != 0 ? dest.Width() : width;
  const int destHeight = dest.bottom != 0 ? dest.Height() : height;
  if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  if (destWidth < width || destHeight < height) {
    const float scale = std::min(float(destWidth) / float(width), float(destHeight) / float(height));
    width = RoundHalfEven(width * scale);
    height = RoundHalfEven(height * scale);
  }
  const QRgb transparent = bitmap.pixel(0, 0) | 0xFF000000u;
  const int drawWidth = std::min(width, destWidth), drawHeight = std::min(height, destHeight);
  // Each device pixel of the target samples the bitmap, whose pixels are `r` to a logical one
  // (a copy made at the surface's resolution): at full resolution above a ratio of 1, one
  // bitmap pixel a target pixel at 1.
  const qreal r = bitmap.devicePixelRatio();
  const int srcLeft = host::ToDevice(source.left, r), srcTop = host::ToDevice(source.top, r);
  const int srcWidth = host::ToDevice(source.left + sourceWidth, r) - srcLeft;
  const int srcHeight = host::ToDevice(source.top + sourceHeight, r) - srcTop;
  const int left = target.Device(dest.left), top = target.Device(dest.top);
  const int fullWidth = target.Device(dest.left + width) - left;
  const int fullHeight = target.Device(dest.top + height) - top;
  const int shownWidth = target.Device(dest.left + drawWidth) - left;
  const int shownHeight = target.Device(dest.top + drawHeight) - top;
  Surface::Writer out = target.Write();
  for (int y = 0; y < shownHeight; ++y) {
    const int sy = srcTop + y * srcHeight / fullHeight;
    if (sy < 0 || sy >= bitmap.height()) continue;
    for (int x = 0; x < shownWidth; ++x) {
      const int sx = srcLeft + x * srcWidth / fullWidth;
      if (sx < 0 || sx >= bitmap.width()) continue;
      const QRgb p = bitmap.pixel(sx, sy) | 0xFF000000u;
      if (p != transparent) out.PutDevice(left + x, top + y, p);
    }
  }
}

void CombineWithBrush(Surface& surface, int x, int y, const QImage& src, int width, int height,
                      int32_t brush) {
  // The scratch picture acts as a one-bit mask, as when it is copied through a monochrome
  // bitmap whose background is white: white pixels are 1 bits and keep the surface, every
  // other pixel is a 0 bit and takes the brush.
  // src is a scratch surface of the same resolution: its device pixels map one to one.
  const QRgb white = qRgb(255, 255, 255);
  const QRgb pixel = ToPixel(brush);
  const int left = surface.Device(x), top = surface.Device(y);
  const int deviceWidth = surface.Device(x + width) - left, deviceHeight = surface.Device(y + height) - top;
  Surface::Writer out = surface.Write();
  for (int j = 0; j < deviceHeight && j < src.height(); ++j) {
    for (int i = 0; i < deviceWidth && i < src.width(); ++i) {
      if ((src.pixel(i, j) | 0xFF000000u) != white) out.PutDevice(left + i, top + j, pixel);
    }
  }
}

namespace {

// Icons carry their own mask: drawn over the target at their own size.
void DrawIcon(Surface& target, int x, int y, const QImage& icon) {
  QPainter p(&target.Image());
  if (target.HasClip()) p.setClipRegion(target.Clip());
  p.drawImage(x, y, icon);
}

}  // namespace

void DrawPicture(Surface& surface, const ButtonLook& look, const PictureInfo& info, PixelRect rect,
                 int storedLeft, const ContentArea& area) {
  if (!info.Usable() || !look.picture || look.picture->Image().isNull()) return;
  const int edge = EffectivePictureEdge(look);
  const int w = surface.Width(), h = surface.Height();
  int width = edge, height = edge;
  const int s = rect.left != storedLeft ? 1 : 0;
  if (edge == 40) {  // stretched over the whole button
    rect = PixelRect{s, s, w, h};
    width = w - s;
    height = h - s;
  } else if (edge > 32) {  // fitted into the content area, enlarged or reduced, centred
    const float scale = std::min(float(area.width - 12) / float(info.width),
                                 float(h - 12) / float(info.height));
    width = RoundHalfEven(info.width * scale);
    height = RoundHalfEven(info.height * scale);
    rect.left = (area.width - width) / 2 + area.left + s;
    rect.top = (h - height) / 2 + s;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  if (width <= 0 || height <= 0) return;

  const bool icon = info.kind == host::PictureKind::Icon;
  // The copy is made at the surface's resolution, straight from the picture.
  const qreal ratio = surface.Ratio();
  QImage copy = look.picture->Image().scaled(host::ToDevice(width, ratio), host::ToDevice(height, ratio),
                                              Qt::IgnoreAspectRatio,
                                              icon ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (copy.isNull()) return;
  copy = copy.convertToFormat(icon ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  copy.setDevicePixelRatio(ratio);

  if (look.enabled) {
    if (icon)
      DrawIcon(surface, rect.left, rect.top, copy);
    else
      DrawTransparentBitmap(surface, rect, copy, PixelRect{}, width, height);
    return;
  }

  // Disabled: the picture on white in a scratch surface, then embossed in two greys, the light
  // one a pixel up and left of the dark one.
  Surface scratch;
  scratch.Create(width + 1, height + 1, ratio);
  scratch.DrawRect(0, 0, width, height, host::Rgb(255, 255, 255));
  PixelRect atOrigin = rect;
  atOrigin.Offset(-rect.left, -rect.top);
  if (icon)
    DrawIcon(scratch, 0, 0, copy);
  else
    DrawTransparentBitmap(scratch, atOrigin, copy, PixelRect{}, width, height);
  CombineWithBrush(surface, rect.left - 1, rect.top - 1, scratch.Image(), width, height,
                   ShiftColor(host::Rgb(192, 192, 192), 36, false));
  CombineWithBrush(surface, rect.left, rect.top, scratch.Image(), width, height,
                   ShiftColor(host::Rgb(192, 192, 192), -36, false));
}

void DrawCaptionAndPicture(Surface& surface, const ButtonLook& look, const ContentLayout& layout,
                           const ContentArea& area, const PictureInfo& info, int32_t fill,
                           int32_t disabledTextColor, bool valueOn) {
  PixelRect caption = layout.captionRect;
  PixelRect picture = layout.pictureRect;
  const bool pressed = PressedLook(look);
  if (valueOn || pressed) {
    const int dx = IsOvalShape(look.buttonShape) ? 0 : 1;
    caption.Offset(dx, 1);
    picture.Offset(dx, 1);
  }
  DrawPicture(surface, look, info, picture, layout.pictureRect.left, area);
  if (look.caption.isEmpty()) return;

  const QString text = CaptionText(look.caption);
  const int flags = CaptionTextFlags(look.captionAlign);
  int32_t color;
  if (look.enabled) {
    color = host::TranslateColor(look.hoverTimerOn && !pressed ? look.hoverForeColor : look.foreColor);
    if (look.captionStyle != 0) {
      // Embossed: dark copy up-left, light copy down-right of the main text; engraved the reverse.
      const int k = look.captionStyle == 2 ? 40 : -40;
      caption.Offset(-1, 0);
      surface.DrawText(caption.ToQRect(), flags, text, ShiftColor(fill, k, false));
      caption.Offset(2, 2);
      surface.DrawText(caption.ToQRect(), flags, text, ShiftColor(fill, -k, false));
      caption.Offset(-1, -1);
    }
    surface.DrawText(caption.ToQRect(), flags, text, color);
    return;
  }
  if (disabledTextColor >= 0 && look.gradientMode == 0) {
    surface.DrawText(caption.ToQRect(), flags, text, disabledTextColor);
    return;
  }
  // On a gradient a single colour cannot be read everywhere: grey over a white copy.
  caption.Offset(1, 1);
  surface.DrawText(caption.ToQRect(), flags, text, host::Rgb(255, 255, 255));
  caption.Offset(-1, -1);
  surface.DrawText(caption.ToQRect(), flags, text, host::Rgb(128, 128, 128));
}

}  // namespace button_painting
