// How the page names the drill kinds the record holds, and the colour of
// each kind's line. A kind the program does not know yet is shown by its
// record name.
#pragma once

#include <QColor>
#include <QString>
#include <string>

namespace qtui {

struct KindCaption {
  const char* kind;     // as the record writes it
  const char* caption;  // as the pupil's buttons say it
  QRgb colour;
};

inline constexpr KindCaption KindCaptions[] = {
    {"even", "わりきれる", 0x1f77b4},
    {"remainder", "あまりのある", 0xe07b00},
    {"hard", "むずかしい", 0x2ca02c},
};

QString kindCaption(const std::string& kind);
QColor kindColour(const std::string& kind);

}  // namespace qtui
