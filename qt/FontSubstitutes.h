// Maps the font names the window and the worksheets ask for onto fonts that
// a Debian machine has, so that every QFont made from a control's font finds
// a face with Japanese glyphs.
#pragma once

namespace qtui {

// Safe to call more than once; only the first call does anything.
void installFontSubstitutes();

}  // namespace qtui
