#pragma once
// Pictures shared by the painting tests of both controls.
#include <QImage>
#include <QPainter>

#include "host/Picture.h"

namespace sample_pictures {

// An edge x edge icon with its own transparency: a smoothed red disc with a margin of one
// sixteenth of the edge all round.
inline host::PictureRef RedBall(int edge) {
  const qreal margin = edge / 16.0;
  QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QRectF(margin, margin, edge - 2 * margin, edge - 2 * margin));
  p.end();
  return host::MakeIcon(image);
}

}  // namespace sample_pictures
