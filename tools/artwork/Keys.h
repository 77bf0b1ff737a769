// The keypad: raised keys, their pressed twins, and the switched-off cover
// that shows the whole keypad at once.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace artwork {

// The key's face fills face; the label is a digit or 'C'.
void drawKey(QPainter& p, const QRect& face, char label, bool pressed, const QColor& labelColour);

// A digit glyph of the problem display: 54 × 72, the digit centred; a space
// gives the blank glyph.
void drawGlyph(QPainter& p, char digit);

// 233 × 281: every key in its place with dull labels.
void drawKeypadCover(QPainter& p);

}  // namespace artwork
