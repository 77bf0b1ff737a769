// The school-book digits 0–9 and the letter C as centre lines of even strokes,
// drawn by a round pen: an oval 0, a 1 that is one upright stroke, an open 4.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace artwork {

// The centre lines of a character in a box 60 wide and 100 high.
QPainterPath characterStrokes(char c);

// Draws the character with the given height, centred on centre, in strokes
// of penWidth pixels.
void drawCharacter(QPainter& p, char c, QPointF centre, qreal height, qreal penWidth,
                   const QColor& colour);

}  // namespace artwork
