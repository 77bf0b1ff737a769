#include "qt/CanvasPainting.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <algorithm>

#include "qt/Fonts.h"
#include "qt/PictureCache.h"

namespace qtui {
namespace {

// Coordinates come from arithmetic on values a user can type; far outside
// any page they draw nothing, and clamping keeps the sums below in range.
constexpr int Far = 1 << 20;
int clampCoord(int v) { return std::clamp(v, -Far, Far); }

// Outlines and rules are one pixel on the screen, but never thinner than
// 1/300 inch: one pixel of a 600 or 1200 dpi printer hardly shows on paper.
int strokeWidth(const QPainter& painter) {
  const int dpi = painter.device() ? painter.device()->logicalDpiX() : 0;
  return std::max(1, (dpi + 299) / 300);
}

QPen strokePen(const QPainter& painter, vcl::TColor color) {
  QPen pen(toQColor(color));
  pen.setWidth(strokeWidth(painter));
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// A print preview records the page and shows it scaled far down: a stroke
// of a few printer pixels would fall below one screen pixel and vanish. There
// a hairline over it keeps every outline at least one screen pixel wide; a
// printer or a PDF file gets the stroke alone.
bool scaledDownLater(const QPainter& painter) {
  return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
}

QPen hairline(const QColor& color) {
  QPen pen(color, 0);
  pen.setCosmetic(true);
  return pen;
}

}  // namespace

QRect paintRectangle(QPainter& painter, const vcl::TCanvas& canvas, int left, int top, int right,
                     int bottom) {
  left = clampCoord(left), top = clampCoord(top);
  right = clampCoord(right), bottom = clampCoord(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const QRect area(left, top, right - left, bottom - top);
  if (area.isEmpty()) return {};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(area, toQColor(canvas.Brush.Color));
  // The outline lies inside the rectangle, as a one-pixel one would, however
  // wide it is.
  const QColor pen = toQColor(canvas.Pen.Color);
  const int w = std::min({strokeWidth(painter), area.width(), area.height()});
  painter.fillRect(QRect(area.left(), area.top(), area.width(), w), pen);
  painter.fillRect(QRect(area.left(), area.bottom() - w + 1, area.width(), w), pen);
  painter.fillRect(QRect(area.left(), area.top(), w, area.height()), pen);
  painter.fillRect(QRect(area.right() - w + 1, area.top(), w, area.height()), pen);
  if (scaledDownLater(painter)) {
    painter.setPen(hairline(pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }
  painter.restore();
  return area;
}

QRect paintText(QPainter& painter, const vcl::TCanvas& canvas, int x, int y,
                const std::string& text) {
  if (text.empty()) return {};
  x = clampCoord(x), y = clampCoord(y);
  const QString qtext = QString::fromStdString(text);
  const QFont font = toQFont(canvas.Font);
  const QFontMetrics metrics(font, painter.device());
  const QRect box(x, y, metrics.horizontalAdvance(qtext), cellHeight(font));
  painter.save();
  painter.fillRect(box, toQColor(canvas.Brush.Color));
  painter.setFont(font);
  painter.setPen(toQColor(canvas.Font.Color()));
  const QPoint baseline(x, y + cellAscent(font));
  painter.drawText(baseline, qtext);
  painter.restore();
  // Some glyphs reach past the character cell by a pixel or so (and their
  // smoothed edges one more); all of it must be shown.
  return box.united(metrics.boundingRect(qtext).translated(baseline).adjusted(-1, -1, 1, 1));
}

QRect paintPicture(QPainter& painter, PictureCache& pictures, int x, int y,
                   const vcl::TPicture& picture) {
  const QImage& image = pictures.image(picture);
  if (image.isNull()) return {};
  const QPoint at(clampCoord(x), clampCoord(y));
  painter.drawImage(at, image);
  return QRect(at, image.deviceIndependentSize().toSize());
}

QRect paintLine(QPainter& painter, const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2) {
  QPoint from(clampCoord(x1), clampCoord(y1)), to(clampCoord(x2), clampCoord(y2));
  if (from == to) return {};
  // The end point itself stays unpainted; for the straight rules a sheet
  // draws that is one pixel short.
  if (from.y() == to.y())
    to.rx() += to.x() > from.x() ? -1 : 1;
  else if (from.x() == to.x())
    to.ry() += to.y() > from.y() ? -1 : 1;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(strokePen(painter, canvas.Pen.Color));
  painter.drawLine(from, to);
  if (scaledDownLater(painter)) {
    painter.setPen(hairline(toQColor(canvas.Pen.Color)));
    painter.drawLine(from, to);
  }
  painter.restore();
  const int reach = strokeWidth(painter);
  return QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach);
}

}  // namespace qtui
