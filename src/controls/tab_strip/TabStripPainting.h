#pragma once
// Painting of the tab strip: the page frame, the tab outlines and shading, the raised
// selected tab, the focus and hot bands, pictures and captions. It reads a plain
// TabStripLook and draws into an image, so a paint can be checked pixel by pixel
// without a window.
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

#include "controls/tab_strip/mXPFolio.h"
#include "host/Picture.h"

namespace tab_strip {

// Colours of the focus and hot bands, top row first.
inline constexpr int32_t kBandOuter = 2658536;   // RGB(232, 144, 40)
inline constexpr int32_t kBandMiddle = 3723519;  // RGB(255, 208, 56)
inline constexpr int32_t kBandInner = 3721471;   // RGB(255, 200, 56)

struct TabLook {
  QString caption;
  int32_t width = 0;
  host::PictureRef picture;
};

// Everything a paint reads, as plain data. Colours are OLE colours.
struct TabStripLook {
  int width = 0;  // client size in pixels
  int height = 0;
  int32_t alignment = 0;
  int32_t tabHeight = 22;
  int32_t backColor = 0;
  int32_t foreColor = 0;
  int32_t foreColorActive = 0;
  int32_t foreColorHot = 0;
  int32_t frameColor = 0;
  int32_t maskColor = 0;
  QFont font;
  int32_t selectedTab = 0;  // from 1; 0 paints tab 1 as selected
  int32_t hotTab = 0;       // 0 for none
  bool hasFocus = false;
  QList<TabLook> tabs;      // tabs 1..NumberOfTabs
};

// What a paint leaves behind for hit testing and for the tab records.
struct TabStripHits {
  QList<mXPFolio::Rect> tabRects;  // entry i-1 for tab i; the selected tab's is widened
  mXPFolio::Rect pageRect;
  QList<int32_t> tabLefts;         // left edge of each tab
  int32_t selectedTab = 0;         // the selection as painted (0 becomes 1 when tabs exist)
};

// Picture size in pixels, from the picture's HIMETRIC size at 96 dpi; 0 x 0 for none.
void GetPictureSize(const host::PictureRef& pPicture, float& picX, float& picY);

// Paints the top-aligned layout into `surface` (which must already have the client size).
void DrawTabTop(QImage& surface, const TabStripLook& look, TabStripHits* hits);
// Paints for the look's alignment: 0 and 1 paint along the top; any other value draws
// nothing and returns false, leaving the surface and `hits` untouched.
bool DrawTab(QImage& surface, const TabStripLook& look, TabStripHits* hits);

}  // namespace tab_strip
