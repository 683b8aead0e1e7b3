#pragma once
// Pieces of the tab strip painting tests and the gallery: a sample picture and the look of a
// new strip, for a test to change what it is about.
#include <QImage>
#include <QPainter>

#include "controls/tab_strip/TabStripPainting.h"
#include "host/SystemColors.h"

namespace tab_strip_fixture {

// A 16 x 16 blue document on magenta (the mask colour).
inline QImage DocumentImage() {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(qRgb(255, 0, 255));
  QPainter p(&img);
  p.setPen(QColor(40, 70, 140));
  p.setBrush(QColor(200, 220, 250));
  p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
  p.end();
  return img;
}

inline host::PictureRef Document() { return host::MakeBitmap(DocumentImage()); }

// A strip of width x height with the colours of a new strip on a cream back colour, tab
// height 22, DejaVu Sans 8.25 bold captions and tab 1 selected; no tabs yet.
inline tab_strip::TabStripLook NewStripLook(int width, int height) {
  tab_strip::TabStripLook look;
  look.width = width;
  look.height = height;
  look.tabHeight = 22;
  look.backColor = host::Rgb(240, 240, 224);
  look.foreColor = host::kColorButtonText;
  look.foreColorActive = host::Rgb(56, 80, 152);
  look.foreColorHot = host::Rgb(0, 0, 255);
  look.frameColor = host::Rgb(152, 160, 160);
  look.maskColor = host::Rgb(255, 0, 255);
  look.font = QFont(QStringLiteral("DejaVu Sans"));
  look.font.setPointSizeF(8.25);
  look.font.setBold(true);
  look.selectedTab = 1;
  return look;
}

}  // namespace tab_strip_fixture
