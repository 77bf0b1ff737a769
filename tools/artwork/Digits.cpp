/*
 * Draws the digits 0 to 9 and the letter C as stroked centre lines. characterStrokes builds a
 * character's path in a box 60 wide and 100 high, and drawCharacter scales that path to a height,
 * centres it on a point and strokes it with a round pen and no fill. Any other character gives an
 * empty path, so nothing is drawn.
 */
#include "Digits.h"

#include <QPen>
#include <QTransform>

namespace artwork {

QPainterPath characterStrokes(char c) {
  QPainterPath s;
  switch (c) {
    case '0':
      // The oval spans x 4 to 56 and y 2 to 98, the full height of the box.
      s.addEllipse(QRectF(4, 2, 52, 96));
      break;
    case '1':
      s.moveTo(30, 2);
      s.lineTo(30, 98);
      break;
    case '2':
      s.moveTo(5, 26);
      s.cubicTo(5, 10, 17, 2, 30, 2);
      s.cubicTo(44, 2, 55, 12, 55, 27);
      s.cubicTo(55, 46, 30, 64, 4, 98);
      s.lineTo(57, 98);
      break;
    case '3':
      s.moveTo(6, 17);
      s.cubicTo(10, 7, 19, 2, 30, 2);
      s.cubicTo(44, 2, 53, 11, 53, 24);
      s.cubicTo(53, 38, 42, 46, 26, 46);
      s.cubicTo(44, 46, 56, 56, 56, 71);
      s.cubicTo(56, 88, 44, 98, 29, 98);
      s.cubicTo(17, 98, 8, 92, 3, 81);
      break;
    case '4':
      // Open at the top: the slanted stroke and the upright never meet.
      s.moveTo(30, 2);
      s.lineTo(3, 70);
      s.lineTo(58, 70);
      s.moveTo(44, 2);
      s.lineTo(44, 98);
      break;
    case '5':
      s.moveTo(52, 2);
      s.lineTo(13, 2);
      s.lineTo(9, 45);
      s.cubicTo(16, 40, 23, 38, 31, 38);
      s.cubicTo(46, 38, 56, 50, 56, 67);
      s.cubicTo(56, 86, 44, 98, 28, 98);
      s.cubicTo(16, 98, 7, 92, 3, 82);
      break;
    case '6':
      s.moveTo(49, 9);
      s.cubicTo(44, 4, 38, 2, 32, 2);
      s.cubicTo(14, 2, 4, 28, 4, 70);
      // The tail ends at (4, 70), close to the loop's left edge at (4, 71).
      s.addEllipse(QRectF(4, 44, 52, 54));
      break;
    case '7':
      s.moveTo(3, 2);
      s.lineTo(57, 2);
      s.cubicTo(42, 30, 30, 62, 26, 98);
      break;
    case '8':
      s.addEllipse(QRectF(8, 2, 44, 42));
      s.addEllipse(QRectF(4, 44, 52, 54));
      break;
    case '9':
      s.addEllipse(QRectF(4, 2, 52, 52));
      s.moveTo(56, 28);
      s.cubicTo(56, 50, 55, 75, 53, 98);
      break;
    case 'C':
      // Qt angles run counterclockwise from three o'clock, so the arc goes from 50° over the top
      // and round the left to 310°, leaving a 100° opening on the right.
      s.arcMoveTo(QRectF(3, 2, 58, 96), 50);
      s.arcTo(QRectF(3, 2, 58, 96), 50, 260);
      break;
    default:
      break;
  }
  return s;
}

void drawCharacter(QPainter& p, char c, QPointF centre, qreal height, qreal penWidth,
                   const QColor& colour) {
  // The pen sits on the centre line, so the box shrinks by the pen on each side.
  const qreal scale = (height - penWidth) / 100.0;
  QTransform t;
  // Subtracting the scaled box middle (30, 50) puts the character's middle on centre.
  t.translate(centre.x() - 30 * scale, centre.y() - 50 * scale);
  t.scale(scale, scale);
  // No brush, so closed shapes such as the 0 or the 8's rings are not filled.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(t.map(characterStrokes(c)));
}

}  // namespace artwork
