#include "Icon.h"

#include <QPainterPath>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Style.h"

namespace artwork {
namespace {

struct Shape {
  QPainterPath path;
  QColor colour;
};

// A length given as a share of the icon's size: whole pixels when `snap`
// (the PNGs), at least `least` of them; exact for the SVG.
qreal part(qreal size, qreal share, bool snap, qreal least = 1) {
  const qreal v = size * share;
  return snap ? std::max(least, std::round(v)) : v;
}

// The key of the keypad pictures (a face with a light edge along the top and
// left and a dark one along the bottom and right) holding a ÷ in the strokes
// of the digit glyphs.
std::vector<Shape> iconShapes(qreal s, bool snap) {
  const qreal m = part(s, 0.03, snap);       // margin around the key
  const qreal w = part(s, 0.06, snap);       // bevel
  const qreal t = part(s, 0.09, snap, 2);    // thickness of the bar
  const qreal r = part(s, 0.065, snap);      // radius of the dots
  const qreal gap = part(s, 0.07, snap, 2);  // between the bar and a dot
  const qreal l = m, top = m, rr = s - m, b = s - m;

  std::vector<Shape> shapes;
  QPainterPath key;
  key.addRect(QRectF(QPointF(l, top), QPointF(rr, b)));
  shapes.push_back({key, WindowGreen});
  QPainterPath light;
  light.moveTo(l, top);
  light.lineTo(rr, top);
  light.lineTo(rr - w, top + w);
  light.lineTo(l + w, top + w);
  light.lineTo(l + w, b - w);
  light.lineTo(l, b);
  light.closeSubpath();
  shapes.push_back({light, BevelLight});
  QPainterPath dark;
  dark.moveTo(rr, b);
  dark.lineTo(l, b);
  dark.lineTo(l + w, b - w);
  dark.lineTo(rr - w, b - w);
  dark.lineTo(rr - w, top + w);
  dark.lineTo(rr, top);
  dark.closeSubpath();
  shapes.push_back({dark, BevelDark});

  // The sign, centred on the face.
  const qreal centre = s / 2;
  const qreal barTop = snap ? std::round(centre - t / 2) : centre - t / 2;
  const qreal half = part(s, 0.27, snap);
  QPainterPath sign;
  sign.addRect(QRectF(centre - half, barTop, 2 * half, t));
  const qreal dotAbove = barTop - gap - r, dotBelow = barTop + t + gap + r;
  for (const qreal y : {dotAbove, dotBelow}) {
    // A dot of a pixel or two is a square: a circle that small turns grey.
    if (snap && r < 2)
      sign.addRect(QRectF(centre - r, y - r, 2 * r, 2 * r));
    else
      sign.addEllipse(QPointF(centre, y), r, r);
  }
  shapes.push_back({sign, Qt::white});
  return shapes;
}

QString svgPath(const QPainterPath& path) {
  QString d;
  QTextStream out(&d);
  out.setRealNumberPrecision(5);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      if (i > 0) out << "Z ";
      out << "M" << e.x << ' ' << e.y << ' ';
    } else if (e.isLineTo()) {
      out << "L" << e.x << ' ' << e.y << ' ';
    } else if (e.isCurveTo()) {
      const QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
      out << "C" << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << to.x << ' ' << to.y
          << ' ';
      i += 2;
    }
  }
  out << 'Z';
  return d;
}

}  // namespace

QImage renderIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  for (const Shape& shape : iconShapes(size, true)) {
    // Edges straight on whole pixels stay sharp; only the dots are smoothed.
    p.setRenderHint(QPainter::Antialiasing, shape.colour == Qt::white);
    p.setBrush(shape.colour);
    p.drawPath(shape.path);
  }
  return image;
}

QString iconSvg() {
  constexpr int size = 256;
  QString svg;
  QTextStream out(&svg);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n";
  for (const Shape& shape : iconShapes(size, false))
    out << "  <path fill=\"" << shape.colour.name() << "\" d=\"" << svgPath(shape.path) << "\"/>\n";
  out << "</svg>\n";
  return svg;
}

}  // namespace artwork
