// The font names the window and the worksheets ask for. The platform maps
// each onto a font that is installed (see qt/FontSubstitutes.cpp).
#pragma once

namespace vcl {

inline constexpr const char* FontPGothic = "ＭＳ Ｐゴシック";  // proportional Gothic: window, labels
inline constexpr const char* FontGothic = "MSゴシック";        // fixed Gothic: signs on worksheets
inline constexpr const char* FontDigits = "FC数字書体05";      // school-book digits

}  // namespace vcl
