/*
 * Places the caption and the picture inside the button face. ComputeContentArea gives the
 * horizontal band that the slants leave usable. LayoutContent measures the caption in that band,
 * less the room kept for a picture of edge 32 or smaller, then sets the caption and picture
 * rectangles that painting reads later. CaptionText and CaptionTextFlags are used both for
 * measuring and for drawing, so wrapping matches; only the alignment flag differs.
 */
#include "controls/push_button/painting/Layout.h"

#include <QFontMetrics>
#include <algorithm>

#include "controls/push_button/painting/Shapes.h"

namespace button_painting {

ContentArea ComputeContentArea(int shape, int w, int bottomLeftX, int topRightX) {
  // Caption and picture may reach two thirds of the way along a left slant and one third of
  // the way into a right slant, where the face is still wide enough for them.
  const int l = bottomLeftX, r = topRightX;
  ContentArea a;
  // Left slant with l = 15, w = 80: left 15 - 5 = 10, right 80, width 70. Right slant with r = 65,
  // w = 80: right 65 + 5 = 70, width 70.
  switch (shape) {
    case ShapeSlantLeft:
      a.left = l - l / 3;
      a.right = w;
      a.width = w - a.left;
      break;
    case ShapeSlantRight:
      a.right = r + (w - r) / 3;
      a.width = a.right;
      break;
    case ShapeSlantBoth:
      a.left = l - l / 3;
      a.right = r + (w - r) / 3;
      a.width = a.right - a.left;
      break;
    default:
      a.right = w;
      a.width = r;
      break;
  }
  return a;
}

QString CaptionText(const QString& caption) {
  QString text = caption;
  // A "||" in the caption becomes a line break.
  text.replace(QLatin1String("||"), QLatin1String("\n"));
  return text;
}

int CaptionTextFlags(int captionAlign) {
  const int horizontal = captionAlign == 0 ? Qt::AlignLeft
                         : captionAlign == 1 ? Qt::AlignRight
                                             : Qt::AlignHCenter;
  // The text is always top aligned; LayoutContent sets the vertical place by offsetting the
  // rectangle.
  return Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignTop | horizontal;
}

namespace {

// Only trims the rectangle to a 4-pixel margin at top and bottom, 6 at the left and the content
// right; it never moves it.
void ClampIntoFace(PixelRect& r, int contentRight, int h) {
  r.top = std::max(r.top, 4);
  r.left = std::max(r.left, 6);
  r.right = std::min(r.right, contentRight);
  r.bottom = std::min(r.bottom, h - 4);
}

}  // namespace

ContentLayout LayoutContent(const ButtonLook& look, const ContentArea& area, const QFont& captionFont,
                            bool pictureUsable) {
  const int h = look.height;
  const int edge = EffectivePictureEdge(look);
  const bool hasCaption = !look.caption.isEmpty();

  // Sizes 40 and 48 are painted behind the caption and take no room from it.
  int leftRoom = 0, rightRoom = 0, topRoom = 0, bottomRoom = 0;
  if (pictureUsable && edge <= 32) {
    switch (look.pictureAlign) {
      case ImgAlignLeftEdge:
      case ImgAlignLeftOfCaption: leftRoom = edge; break;
      case ImgAlignRightEdge:
      case ImgAlignRightOfCaption: rightRoom = edge; break;
      case ImgAlignTopCenter: topRoom = edge; break;
      case ImgAlignBottomCenter: bottomRoom = edge; break;
      default: break;
    }
  }

  // With no caption th stays -3. For a bottom-centred picture with h = 23 and edge 16, c = 10 and
  // py = 5 + (-3) + 3 = 5.
  int tw = 0, th = -3;
  if (hasCaption) {
    // A 6-pixel margin on each side: an area width of 75 with a 16-pixel picture on the left
    // leaves a 47-pixel box.
    const int boxWidth = area.width - leftRoom - rightRoom - 12;
    const int boxHeight = h - 12 - topRoom - bottomRoom;
    // The block can be wider than the box when a single word does not fit.
    const QRect measured = QFontMetrics(captionFont).boundingRect(
        QRect(0, 0, std::max(boxWidth, 1), std::max(boxHeight, 1)), CaptionTextFlags(0),
        CaptionText(look.caption));
    tw = measured.width();
    th = measured.height();
    if (look.captionStyle != 0) {  // room for the effect copies beside the text
      tw += 2;
      th += 2;
    }
  }

  PixelRect caption{0, 0, tw, th};
  int dx;
  if (look.captionAlign == 0) {
    // The caption keeps a 6-pixel margin, plus a 6-pixel gap after a picture at the left.
    dx = area.left + leftRoom + 6 + (leftRoom > 0 ? 6 : 0);
  } else if (look.captionAlign == 1) {
    dx = area.right - rightRoom - tw - 6 - (rightRoom > 0 ? 6 : 0);
  } else if (leftRoom > 0 && look.pictureAlign == ImgAlignLeftOfCaption) {
    // Centred together with the picture beside it and the 6-pixel gap.
    dx = (area.width - (leftRoom + tw + 6)) / 2 + area.left + leftRoom + 6;
  } else if (rightRoom > 0 && look.pictureAlign == ImgAlignRightOfCaption) {
    // Area width 80, tw 40, rightRoom 16: dx = (80 - 62) / 2 = 9, the picture then starts at 55
    // and ends at 71, leaving 9 pixels on each side.
    dx = (area.width - (rightRoom + tw + 6)) / 2 + area.left;
  } else {
    // The caption is centred in what is left of the area beside any picture at an edge.
    dx = (area.width - leftRoom - rightRoom - tw) / 2 + area.left + leftRoom;
  }
  caption.Offset(dx, 0);

  ContentLayout out;
  // Without a usable picture the caption is only centred vertically.
  if (!pictureUsable) {
    caption.Offset(0, (h - th) / 2);
  } else {
    int px = 0, py = 0;
    switch (look.pictureAlign) {
      case ImgAlignLeftOfCaption:
        // Puts the picture one edge plus a 6-pixel gap before the caption.
        px = hasCaption ? caption.left - leftRoom - 6 : area.left + 6;
        break;
      case ImgAlignRightEdge:
        px = area.right - rightRoom - 6;
        break;
      case ImgAlignRightOfCaption:
        px = hasCaption ? caption.right + 6 : area.right - rightRoom - 6;
        break;
      case ImgAlignTopCenter:
      case ImgAlignBottomCenter:
        px = (area.width - edge) / 2 + area.left;
        break;
      default:
        px = area.left + 6;
        break;
    }
    // h = 40, edge 16, th 15: c = 9, the picture top is 4 and the caption top is 4 + 16 + 2 = 22,
    // two pixels below the picture.
    if (look.pictureAlign == ImgAlignTopCenter) {
      const int c = h - (topRoom + th);
      py = c / 2;
      caption.Offset(0, c / 2 + topRoom + 2);
    } else if (look.pictureAlign == ImgAlignBottomCenter) {
      const int c = h - (bottomRoom + th);
      py = c / 2 + th + 3;
      caption.Offset(0, c / 2 + 1);
    } else {
      caption.Offset(0, (h - th) / 2);
      py = (h - edge) / 2;
    }
    // Sizes 40 and 48 also get an edge-square rectangle here; DrawPicture replaces it when it
    // paints them.
    out.pictureRect = PixelRect{px, py, px + edge, py + edge};
    ClampIntoFace(out.pictureRect, area.right, h);
  }
  // A caption block wider than the box is trimmed at the content right.
  ClampIntoFace(caption, area.right, h);
  out.captionRect = caption;
  return out;
}

}  // namespace button_painting
