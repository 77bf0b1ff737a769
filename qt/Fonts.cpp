#include "qt/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace qtui {
namespace {

// Heights outside this range come only from arithmetic gone wild; Qt cannot
// render a font of zero or of millions of pixels.
constexpr long long MinPixels = 1;
constexpr long long MaxPixels = 4096;
// What a height of 0 (the surface's default font) draws at.
constexpr int DefaultPixels = 12;

// Ascent plus descent per pixel of em size. Each face is measured once.
double cellPerEm(const QFont& font) {
  static QHash<QString, double> ratios;
  const QString key = font.family();
  if (auto it = ratios.constFind(key); it != ratios.constEnd()) return *it;
  QFont probe = font;
  probe.setPixelSize(1000);
  const QFontMetricsF metrics(probe);
  double ratio = (metrics.ascent() + metrics.descent()) / 1000.0;
  if (!(ratio > 0.1 && ratio < 10.0)) ratio = 1.0;
  ratios.insert(key, ratio);
  return ratio;
}

}  // namespace

QColor toQColor(vcl::TColor color) {
  return QColor(vcl::redOf(color), vcl::greenOf(color), vcl::blueOf(color));
}

QFont toQFont(const vcl::TFont& font) {
  QFont result(QString::fromStdString(font.Name()));
  const long long height = font.Height();
  long long pixels = DefaultPixels;
  if (height < 0)
    pixels = -height;
  else if (height > 0)
    pixels = std::llround(static_cast<double>(height) / cellPerEm(result));
  result.setPixelSize(static_cast<int>(std::clamp(pixels, MinPixels, MaxPixels)));
  return result;
}

}  // namespace qtui
