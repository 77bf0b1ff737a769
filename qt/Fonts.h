// Turns the colours and fonts that controls and canvases carry into Qt's.
// A font's negative height is the character (em) size in pixels of the
// surface it draws on; a positive height is the whole character cell, ascent
// plus descent.
#pragma once

#include <QColor>
#include <QFont>

#include "vcl/Graphics.h"

namespace qtui {

QColor toQColor(vcl::TColor color);

// The family is the control's own font name; installFontSubstitutes() makes
// Qt find an installed face for it.
QFont toQFont(const vcl::TFont& font);
int cellAscent(const QFont& font);
int cellHeight(const QFont& font);

}  // namespace qtui
