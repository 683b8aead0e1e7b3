#include "controls/tab_strip/TabStripPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/tab_strip/cImageManipulation.h"
#include "host/SystemColors.h"

namespace tab_strip {

using mXPFolio::Rect;

namespace {

// Tab edges are sums of caller-given widths; keep them far from the int32 limits so
// that the +2 / -2 arithmetic of the layout can never overflow.
constexpr int64_t kCoordLimit = int64_t{1} << 28;
int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QColor Resolved(int32_t color) { return host::ToQColor(color); }

// Outline of one tab: left edge, top edge, right edge and the two rounded corners.
void DrawTabOutline(QImage& dc, const Rect& r, int32_t frame) {
  mXPFolio::DrawLine(dc, r.Left, 4, r.Left, r.Bottom, frame);
  mXPFolio::DrawLine(dc, r.Left + 2, 2, r.Right - 1, 2, frame);
  mXPFolio::DrawLine(dc, r.Right, 4, r.Right, r.Bottom, frame);
  mXPFolio::PaintRect(dc, {r.Left + 1, 3, r.Left + 2, 4}, frame, true);
  mXPFolio::PaintRect(dc, {r.Right - 1, 3, r.Right, 4}, frame, true);
}

// The three orange rows along the top of a tab (focus band and hot band alike).
void DrawBand(QImage& dc, const Rect& r) {
  mXPFolio::DrawLine(dc, r.Left + 2, r.Top, r.Right - 1, r.Top, kBandOuter);
  mXPFolio::DrawLine(dc, r.Left + 2, r.Top + 1, r.Right - 1, r.Top + 1, kBandMiddle);
  mXPFolio::DrawLine(dc, r.Left + 1, r.Top + 2, r.Right, r.Top + 2, kBandInner);
}

void DrawSelectedTab(QImage& dc, const Rect& s, const TabStripLook& look) {
  mXPFolio::PaintRect(dc, s, look.backColor, true);
  const int32_t frame = look.frameColor;
  mXPFolio::DrawLine(dc, s.Left, s.Top + 2, s.Left, s.Bottom - 1, frame);
  mXPFolio::DrawLine(dc, s.Right, s.Top + 2, s.Right, s.Bottom - 1, frame);
  mXPFolio::DrawLine(dc, s.Left + 2, s.Top, s.Right - 1, s.Top, frame);
  // The fill of the first tab covers the page frame's left column under it: mend it.
  const int32_t th = look.tabHeight;
  mXPFolio::PaintRect(dc, {0, th + 1, 1, th + 2}, frame, true);
  mXPFolio::PaintRect(dc, {s.Left + 1, s.Top + 1, s.Left + 2, s.Top + 2}, frame, true);
  mXPFolio::PaintRect(dc, {s.Right - 1, s.Top + 1, s.Right, s.Top + 2}, frame, true);
  if (look.hasFocus) DrawBand(dc, s);
}

// Picture and caption of one tab inside its hit rectangle `e`.
void DrawTabContent(QImage& dc, const cImageManipulation& images, const Rect& e, const TabLook& tab,
                    int32_t captionColor, const TabStripLook& look) {
  const QFontMetrics fm(look.font, &dc);
  // Measured as wrapped text in the tab's width; a word wider than the tab widens it.
  const QRect measured = fm.boundingRect(QRect(0, 0, std::max(e.Right - e.Left, 0), INT_MAX / 4),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                                         tab.caption);
  float pw = 0, ph = 0;
  GetPictureSize(tab.picture, pw, ph);
  const int dy = RoundHalfEven((look.tabHeight - measured.height()) / 2.0);
  const int dx = RoundHalfEven(8.0 + pw);
  const QRect c(e.Left + dx, e.Top + dy, measured.width(), measured.height());

  images.PaintTransparentPicture(dc, tab.picture, e.Left + 4, dy, RoundHalfEven(pw), RoundHalfEven(ph), 0, 0,
                                 look.maskColor);

  if (tab.caption.isEmpty() || c.isEmpty()) return;
  QPainter painter(&dc);
  painter.setFont(look.font);
  painter.setPen(Resolved(captionColor));
  painter.setClipRect(c);
  painter.drawText(c, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, tab.caption);
}

}  // namespace

void GetPictureSize(const host::PictureRef& pPicture, float& picX, float& picY) {
  picX = 0;
  picY = 0;
  if (!pPicture) return;
  picX = static_cast<float>(host::HimetricToPixels(pPicture->WidthHimetric()));
  picY = static_cast<float>(host::HimetricToPixels(pPicture->HeightHimetric()));
}

void DrawTabTop(QImage& surface, const TabStripLook& look, TabStripHits* hits) {
  TabStripHits out;
  const cImageManipulation images;  // one per paint, for all tab pictures
  const int32_t th = look.tabHeight;
  const int32_t frame = look.frameColor;

  surface.fill(Resolved(look.backColor));
  mXPFolio::PaintRect(surface, {0, th, look.width, look.height}, frame, false);

  const auto count = static_cast<int32_t>(look.tabs.size());
  int64_t left = 2;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t l = Clamp(left);
    const int32_t r = Clamp(left + look.tabs[i].width);
    out.tabLefts << l;
    out.tabRects << Rect{l, 2, r, th};
    DrawTabOutline(surface, out.tabRects.last(), frame);
    left = int64_t{r} + 2;
  }

  int32_t selected = look.selectedTab;
  const int32_t top = mXPFolio::OffsetColor(look.backColor, 5);
  const int32_t bottom = mXPFolio::OffsetColor(look.backColor, -15);
  if (count > 0 && selected == 0) selected = 1;
  for (int32_t i = 0; i < count; ++i) {
    if (i + 1 == selected) continue;
    const Rect& r = out.tabRects[i];
    mXPFolio::GradientFill(surface, top, bottom, {r.Left + 1, 2, r.Right, th}, th - 5);
  }

  if (count > 0) {
    // A selection past the last tab (or negative) has no rectangle: no tab is raised.
    if (selected >= 1 && selected <= count) {
      Rect& s = out.tabRects[selected - 1];
      s = {s.Left - 2, 0, s.Right + 2, th + 2};
      DrawSelectedTab(surface, s, look);
    }
    if (look.hotTab != 0 && look.hotTab != selected && look.hotTab >= 1 && look.hotTab <= count)
      DrawBand(surface, out.tabRects[look.hotTab - 1]);
  }

  out.pageRect = {0, th, look.width, look.height};
  out.selectedTab = selected;

  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = i + 1;
    int32_t color = look.foreColor;
    if (index == selected)
      color = look.foreColorActive;
    else if (index == look.hotTab)
      color = look.foreColorHot;
    DrawTabContent(surface, images, out.tabRects[i], look.tabs[i], color, look);
  }
  if (hits) *hits = std::move(out);
}

bool DrawTab(QImage& surface, const TabStripLook& look, TabStripHits* hits) {
  switch (look.alignment) {
    case 0:
    case 1:
      DrawTabTop(surface, look, hits);
      return true;
    default:
      return false;
  }
}

}  // namespace tab_strip
