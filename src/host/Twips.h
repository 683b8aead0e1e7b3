#pragma once
// The window's positions and sizes are given in twips; the screen has 15 twips a pixel
// (96 dpi). Every conversion goes through these helpers.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace twips {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest pixel (halves to even).
constexpr int ToPixels(int twips) {
  const int q = twips / kTwipsPerPixel;
  const int r = twips % kTwipsPerPixel;
  // 15 is odd, so an exact half never occurs: round up from 8 of 15 on.
  if (r >= 8) return q + 1;
  if (r <= -8) return q - 1;
  return q;
}
constexpr int FromPixels(int pixels) { return pixels * kTwipsPerPixel; }

inline QRect Rect(int left, int top, int width, int height) {
  return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}
inline QSize Size(int width, int height) { return QSize(ToPixels(width), ToPixels(height)); }
inline QPoint Point(int x, int y) { return QPoint(ToPixels(x), ToPixels(y)); }

}  // namespace twips
