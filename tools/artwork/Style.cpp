/*
 * Defines the shared drawing helpers. Each one sets the painter's pen and brush itself and leaves
 * them that way, so anything drawn right after it inherits them.
 */
#include "Style.h"

namespace artwork {

void drawShape(QPainter& p, const QPainterPath& shape, const QColor& fill, qreal outline) {
  p.setBrush(fill);
  // A width of zero or less gives a fill with no outline at all, not a hairline pen.
  if (outline > 0) {
    p.setPen(QPen(Ink, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    p.setPen(Qt::NoPen);
  }
  p.drawPath(shape);
}

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
  QPainterPath path;
  path.addEllipse(QPointF(cx, cy), rx, ry);
  return path;
}

void stroke(QPainter& p, const QPainterPath& path, qreal width, const QColor& colour) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

void dot(QPainter& p, qreal cx, qreal cy, qreal r, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QPointF(cx, cy), r, r);
}

}  // namespace artwork
