// The colours and small drawing helpers every picture shares.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace artwork {

// The window's own green: every picture is drawn on it.
inline const QColor WindowGreen(0, 128, 0);
inline const QColor BevelLight(80, 255, 80);
inline const QColor BevelDark(0, 65, 0);
inline const QColor DullDigit(100, 165, 100);
// The outline of the cartoon drawings.
inline const QColor Ink(40, 28, 20);

// Fills with colour and outlines in ink at the given width.
void drawShape(QPainter& p, const QPainterPath& shape, const QColor& fill, qreal outline = 2.0);
QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry);
// A stroke of ink (or any colour), round at both ends.
void stroke(QPainter& p, const QPainterPath& path, qreal width, const QColor& colour = Ink);
void dot(QPainter& p, qreal cx, qreal cy, qreal r, const QColor& colour = Ink);

}  // namespace artwork
