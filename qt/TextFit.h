// Text that must show whole in a fixed width. The window's Japanese stand-in
// faces set digits, signs and kana wider than the faces the layout was made
// with, so a text that filled its box there can overrun it here.
#pragma once

#include <QFont>
#include <QString>

namespace qtui {

// The width the text's glyphs take in the font: its advance or its ink,
// whichever reaches further; trailing blanks take none.
int textWidth(const QFont& font, const QString& text);

// The font, or a narrower one in which the text fits `room` pixels: first
// condensed by at most a quarter, then, should that not do, made smaller down
// to two thirds of its size. The height of a line never grows.
QFont fitTextToWidth(const QFont& font, const QString& text, int room);

}  // namespace qtui
