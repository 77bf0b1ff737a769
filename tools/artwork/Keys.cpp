#include "Keys.h"

#include <QPolygon>

#include "Digits.h"
#include "Style.h"

namespace artwork {
namespace {

constexpr int BevelWidth = 4;
constexpr qreal KeyLabelHeight = 36;
constexpr qreal KeyLabelPen = 3.6;

}  // namespace

void drawKey(QPainter& p, const QRect& face, char label, bool pressed, const QColor& labelColour) {
  const int l = face.left();
  const int t = face.top();
  const int r = face.left() + face.width();  // one past the last column
  const int b = face.top() + face.height();
  const int w = BevelWidth;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(WindowGreen);
  p.drawRect(face);
  // Top and left edge, then bottom and right, meeting on the diagonals.
  const QPolygon topLeft({{l, t}, {r, t}, {r - w, t + w}, {l + w, t + w}, {l + w, b - w}, {l, b}});
  const QPolygon bottomRight(
      {{r, b}, {l, b}, {l + w, b - w}, {r - w, b - w}, {r - w, t + w}, {r, t}});
  p.setBrush(pressed ? BevelDark : BevelLight);
  p.drawPolygon(topLeft);
  p.setBrush(pressed ? BevelLight : BevelDark);
  p.drawPolygon(bottomRight);
  p.restore();

  p.setRenderHint(QPainter::Antialiasing, true);
  // A pressed key's label moves a pixel down and right, as if pushed in.
  const qreal shift = pressed ? 1.0 : 0.0;
  const QPointF centre(l + face.width() / 2.0 + shift, t + face.height() / 2.0 + shift);
  drawCharacter(p, label, centre, KeyLabelHeight, KeyLabelPen, labelColour);
}

void drawGlyph(QPainter& p, char digit) {
  p.fillRect(QRect(0, 0, 54, 72), WindowGreen);
  if (digit == ' ') return;
  p.setRenderHint(QPainter::Antialiasing, true);
  drawCharacter(p, digit, QPointF(27, 36), 56, 4.2, Qt::white);
}

void drawKeypadCover(QPainter& p) {
  p.fillRect(QRect(0, 0, 233, 281), WindowGreen);
  // The keys' places relative to the key 7 at the top left.
  const struct {
    char label;
    int x, y, width;
  } keys[] = {
      {'7', 0, 0, 73},     {'8', 80, 0, 73},   {'9', 160, 0, 73},   {'4', 0, 72, 73},
      {'5', 80, 72, 73},   {'6', 160, 72, 73}, {'1', 0, 144, 73},   {'2', 80, 144, 73},
      {'3', 160, 144, 73}, {'0', 0, 216, 73},  {'C', 80, 216, 153},
  };
  for (const auto& k : keys) drawKey(p, QRect(k.x, k.y, k.width, 65), k.label, false, DullDigit);
}

}  // namespace artwork
