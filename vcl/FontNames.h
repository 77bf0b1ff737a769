// The font names the window and the worksheets ask for, and for each the
// installed faces that stand in for it, best first. A desktop maps each name
// onto the first face it has (see qt/FontSubstitutes.cpp); a browser reads
// the same list as a CSS font stack.
#pragma once

#include <array>
#include <string_view>

namespace vcl {

inline constexpr const char* FontPGothic =
    "ＭＳ Ｐゴシック";                                     // proportional Gothic: window, labels
inline constexpr const char* FontGothic = "MSゴシック";    // fixed Gothic: signs on worksheets
inline constexpr const char* FontDigits = "FC数字書体05";  // school-book digits

struct FontFallback {
  std::string_view name;
  std::array<std::string_view, 7> faces;  // the unused ones empty, at the end
};

// BIZ UD and Klee One are the ones we ship with (fonts-morisawa-bizud-gothic,
// fonts-klee); the rest are common Japanese faces in case those are missing.
inline constexpr FontFallback FontFallbacks[] = {
    {FontPGothic,
     {"BIZ UDPGothic", "Noto Sans CJK JP", "IPAPGothic", "IPAexGothic", "VL PGothic",
      "TakaoPGothic", "Droid Sans Fallback"}},
    {FontGothic,
     {"BIZ UDGothic", "Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic", "TakaoGothic",
      "Droid Sans Fallback"}},
    {FontDigits,
     {"Klee One", "BIZ UDPGothic", "Noto Sans CJK JP", "IPAPGothic", "Droid Sans Fallback"}},
};

}  // namespace vcl
