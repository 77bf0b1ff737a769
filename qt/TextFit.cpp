/*
 * Measures the ink a line takes and narrows a font until the line fits. Stretch is lowered first,
 * then pixel size, and each step is bounded by the constants below.
 */
#include "qt/TextFit.h"

#include <QFontMetrics>
#include <algorithm>

namespace qtui {
namespace {

// Beyond these a face stops reading as itself.
constexpr int MinStretch = 75;
constexpr int MinSizePercent = 67;

QString withoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

}  // namespace

int textWidth(const QFont& font, const QString& text) {
  const QString shown = withoutTrailingBlanks(text);
  if (shown.isEmpty()) return 0;
  const QFontMetrics metrics(font);
  return std::max(metrics.horizontalAdvance(shown), metrics.boundingRect(shown).right() + 1);
}

QFont fitTextToWidth(const QFont& font, const QString& text, int room) {
  const int width = textWidth(font, text);
  if (room <= 0 || width <= room) return font;

  QFont fitted = font;
  // Condensing is close to linear; the last steps make up for rounding.
  int stretch = std::max(MinStretch, static_cast<int>(100LL * room / width));
  fitted.setStretch(stretch);
  while (stretch > MinStretch && textWidth(fitted, text) > room) fitted.setStretch(--stretch);

  const int pixels = font.pixelSize();
  // A font sized in points reports no pixel size, so only condensing applies to it.
  if (pixels <= 0) return fitted;
  // For example, 30 pixels allows shrinking down to 20; a tiny font never goes below 1.
  const int smallest = std::max(1, pixels * MinSizePercent / 100);
  for (int size = pixels - 1; size >= smallest && textWidth(fitted, text) > room; --size)
    fitted.setPixelSize(size);
  return fitted;
}

}  // namespace qtui
