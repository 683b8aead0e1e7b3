/*
 * Draws the program's pictures with QPainter on transparent images instead of loading them from
 * files. Each public function gets a clear surface from Transparent, draws antialiased paths on it
 * and returns it as an image, a cursor or an icon. DrawFolder is shared: it draws the folder
 * inside a given rectangle for both the folder image and the cursor. PaintCan draws in a fixed
 * 90-unit square scaled to the edge asked for, and WindowIcon calls it once per icon size.
 */
#include "main_window/ProgramPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "host/DevicePixels.h"

namespace program_pictures {
namespace {

// A clear picture of w x h logical pixels at `ratio`; a painter on it draws in logical pixels.
QImage Transparent(int w, int h, qreal ratio = 1) {
  QImage img = host::NewSurface(QSize(w, h), ratio, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// Draws the back with its tab first, then the front panel over it, so the front hides the back's
// lower part. The front's top edge reaches w * 0.04 past the right edge; for the 18-pixel-wide
// folder of FolderImage, that is 0.72 pixels.
void DrawFolder(QPainter& p, const QRectF& r) {
  const qreal w = r.width(), h = r.height();
  QPainterPath back;
  back.moveTo(r.left(), r.top() + h * 0.18);
  back.lineTo(r.left() + w * 0.38, r.top() + h * 0.18);
  back.lineTo(r.left() + w * 0.46, r.top() + h * 0.30);
  back.lineTo(r.right(), r.top() + h * 0.30);
  back.lineTo(r.right(), r.bottom());
  back.lineTo(r.left(), r.bottom());
  back.closeSubpath();
  p.setPen(QPen(QColor(166, 120, 20), 1));
  p.setBrush(QColor(236, 190, 70));
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(r.left(), r.bottom());
  front.lineTo(r.left() + w * 0.12, r.top() + h * 0.44);
  front.lineTo(r.right() + w * 0.04, r.top() + h * 0.44);
  front.lineTo(r.right() - w * 0.08, r.bottom());
  front.closeSubpath();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(255, 226, 128));
  g.setColorAt(1, QColor(244, 196, 64));
  p.setBrush(g);
  p.drawPath(front);
}

}  // namespace

QImage FolderImage(qreal ratio) {
  QImage img = Transparent(22, 21, ratio);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel offsets put the 1-pixel pen on pixel centres. The front's overhang ends at 1.5
  // + 18 + 0.72 = 20.22, inside the 22-pixel width.
  DrawFolder(p, QRectF(1.5, 2.5, 18, 16));
  return img;
}

QCursor FolderCursor() {
  QImage img = Transparent(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A pointing arrow with a small folder beside it.
  QPainterPath arrow;
  arrow.moveTo(1, 1);
  arrow.lineTo(1, 17);
  arrow.lineTo(5, 13);
  arrow.lineTo(8, 20);
  arrow.lineTo(10.5, 19);
  arrow.lineTo(7.5, 12);
  arrow.lineTo(13, 12);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  DrawFolder(p, QRectF(13.5, 16.5, 15, 12));
  p.end();
  // The painter is ended so the drawing is complete before the image is copied. The hot spot (1,
  // 1) is the arrow's tip.
  return QCursor(QPixmap::fromImage(img), 1, 1);
}

QImage BrandMark(qreal ratio) {
  QImage img = Transparent(70, 31, ratio);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Three paint drops in the brands' colours, then the suite's name.
  const QColor drops[] = {QColor(200, 40, 40), QColor(40, 110, 200), QColor(250, 180, 30)};
  for (int i = 0; i < 3; ++i) {
    QPainterPath drop;
    // The drops sit at x = 5, 12 and 19, with the middle one 4 pixels lower (y = 12). Each spans y
    // - 6 to y + 6, and the last stays left of x = 24, where the name's rectangle begins.
    const qreal x = 5 + i * 7, y = 8 + (i % 2) * 4;
    drop.moveTo(x, y - 6);
    drop.cubicTo(x + 5, y, x + 4, y + 6, x, y + 6);
    drop.cubicTo(x - 4, y + 6, x - 5, y, x, y - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(drops[i]);
    p.drawPath(drop);
  }
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(56, 80, 152));
  p.drawText(QRect(24, 2, 46, 27), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tevra"));
  return img;
}

QImage PaintCan(int edge, qreal ratio) {
  QImage img = Transparent(edge, edge, ratio);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Everything below is drawn in a 90-unit square. An edge of 16 scales it by 16/90, about 0.18,
  // so each size is drawn from the same shapes.
  p.scale(edge / 90.0, edge / 90.0);
  // Can body with a metallic shine.
  const QRectF body(16, 30, 58, 50);
  QLinearGradient metal(body.topLeft(), body.topRight());
  metal.setColorAt(0.0, QColor(150, 156, 166));
  metal.setColorAt(0.35, QColor(236, 240, 246));
  metal.setColorAt(1.0, QColor(120, 126, 136));
  p.setPen(QPen(QColor(90, 96, 106), 1.5));
  p.setBrush(metal);
  p.drawRect(body);
  // This ellipse over the body's bottom edge rounds the can's base. The red ellipse drawn later at
  // y 24 to 36 is the rim, over the body's top.
  p.drawEllipse(QRectF(16, 74, 58, 12));
  // Label band in the strip's blue.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(56, 80, 152));
  p.drawRect(QRectF(17, 44, 56, 20));
  // Paint running over the rim.
  p.setBrush(QColor(200, 40, 40));
  p.drawEllipse(QRectF(16, 24, 58, 12));
  QPainterPath drip;
  drip.moveTo(24, 30);
  drip.cubicTo(24, 40, 30, 42, 30, 34);
  drip.cubicTo(34, 44, 40, 44, 40, 34);
  drip.lineTo(40, 30);
  drip.closeSubpath();
  p.drawPath(drip);
  // Handle.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(90, 96, 106), 2.5));
  // Qt gives arc angles in sixteenths of a degree, so the handle spans 140 degrees starting at 20,
  // arching over the rim.
  p.drawArc(QRectF(20, 6, 50, 40), 20 * 16, 140 * 16);
  return img;
}

QIcon WindowIcon() {
  QIcon icon;
  // Each size is painted anew at ratio 1 instead of being scaled from one bitmap, so every size is
  // rasterised at its own resolution.
  for (int edge : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(PaintCan(edge)));
  return icon;
}

}  // namespace program_pictures
