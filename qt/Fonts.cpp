#include "qt/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "qt/StartupTrace.h"

namespace qtui {
namespace {

// Heights outside this range come only from arithmetic gone wild; Qt cannot
// render a font of zero or of millions of pixels.
constexpr long long MinPixels = 1;
constexpr long long MaxPixels = 4096;
// What a height of 0 (the surface's default font) draws at.
constexpr int DefaultPixels = 12;

struct Cell {
  double ascent;  // per pixel of em size
  double descent;
};

int s16(const QByteArray& t, int at) {
  return static_cast<qint16>((static_cast<uchar>(t[at]) << 8) | static_cast<uchar>(t[at + 1]));
}

// The face's typographic cell (OS/2 sTypoAscender/Descender); a stand-in face
// whose line box is taller than its glyphs would otherwise sink its digits.
Cell cellOf(const QFont& font) {
  static QHash<QString, Cell> cells;
  const QString key = font.family();
  if (auto it = cells.constFind(key); it != cells.constEnd()) return *it;
  const startup::Span span(startup::Phase::Fonts);
  QFont probe = font;
  probe.setPixelSize(1000);
  const QFontMetricsF metrics(probe);
  Cell cell{metrics.ascent() / 1000.0, metrics.descent() / 1000.0};
  const QRawFont raw = QRawFont::fromFont(probe);
  const QByteArray os2 = raw.fontTable("OS/2");
  if (os2.size() >= 72 && raw.unitsPerEm() > 0) {
    const double a = s16(os2, 68) / raw.unitsPerEm(), d = -s16(os2, 70) / raw.unitsPerEm();
    if (a > 0.1 && d >= 0 && a + d < 10) cell = {a, d};
  }
  if (!(cell.ascent + cell.descent > 0.1 && cell.ascent + cell.descent < 10.0)) cell = {1.0, 0.0};
  cells.insert(key, cell);
  return cell;
}

// The installed face a font name stands for: the name itself if a face has
// it, else the first of its substitutes that is installed (as Qt would pick).
// Naming that face straight away spares Qt a search through the fallback
// faces of a name it does not have, for every size and script.
QString installedFace(const std::string& name) {
  static QHash<QString, QString> faces;
  const QString requested = QString::fromStdString(name);
  if (auto it = faces.constFind(requested); it != faces.constEnd()) return *it;
  const startup::Span span(startup::Phase::Fonts);
  QString face = requested;
  if (!QFontDatabase::hasFamily(requested)) {
    for (const QString& substitute : QFont::substitutes(requested)) {
      if (QFontDatabase::hasFamily(substitute)) {
        face = substitute;
        break;
      }
    }
  }
  faces.insert(requested, face);
  return face;
}

double cellPerEm(const QFont& font) {
  const Cell c = cellOf(font);
  return c.ascent + c.descent;
}

}  // namespace

int cellAscent(const QFont& font) {
  return static_cast<int>(std::lround(cellOf(font).ascent * font.pixelSize()));
}
int cellHeight(const QFont& font) {
  return static_cast<int>(std::lround(cellPerEm(font) * font.pixelSize()));
}

QColor toQColor(vcl::TColor color) {
  return QColor(vcl::redOf(color), vcl::greenOf(color), vcl::blueOf(color));
}

QFont toQFont(const vcl::TFont& font) {
  QFont result(installedFace(font.Name()));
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
