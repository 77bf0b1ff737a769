// Coordinates are pixels of the 100 × 100 picture. Shapes are drawn back to
// front: what is drawn later covers what was drawn before.
#include "Drawings.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <numbers>

#include "Style.h"

namespace artwork {
namespace {

// Colours shared by several drawings below.
const QColor Skin(255, 221, 186);
const QColor Cheek(255, 160, 160);
const QColor Black(25, 25, 25);
const QColor LeafGreen(80, 190, 50);
const QColor StemBrown(120, 70, 30);

// Rotates about the given point rather than the origin by moving it to the origin, rotating and
// moving back; e.g. (50, 19) turned 90° about (50, 40) lands at (71, 40).
QPainterPath rotated(const QPainterPath& path, QPointF about, qreal degrees) {
  QTransform t;
  t.translate(about.x(), about.y());
  t.rotate(degrees);
  t.translate(-about.x(), -about.y());
  return t.map(path);
}

QPainterPath line(QPointF a, QPointF b) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  return path;
}

// Qt angles run counterclockwise from three o'clock; arcMoveTo starts the path at the arc's start
// so no line runs in from the origin.
QPainterPath arc(QPointF centre, qreal rx, qreal ry, qreal startDegrees, qreal sweepDegrees) {
  QPainterPath path;
  const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
  path.arcMoveTo(box, startDegrees);
  path.arcTo(box, startDegrees, sweepDegrees);
  return path;
}

// An eye: a black dot with a white glint.
void eye(QPainter& p, qreal x, qreal y, qreal r = 3.6) {
  // The glint sits up and right by 0.35 r with radius 0.38 r; for r = 4.2 that is offset 1.47 and
  // radius 1.6.
  dot(p, x, y, r, Black);
  dot(p, x + r * 0.35, y - r * 0.35, r * 0.38, Qt::white);
}

void smile(QPainter& p, QPointF centre, qreal rx, qreal ry, qreal width = 2.0) {
  // From 200° through 340° covers the lower part of the oval, so the curve opens upwards.
  stroke(p, arc(centre, rx, ry, 200, 140), width);
}

void cheeks(QPainter& p, qreal y, qreal leftX, qreal rightX, qreal r = 4.5) {
  QColor c = Cheek;
  // Alpha 200 of 255 lets the face colour show faintly through the cheeks.
  c.setAlpha(200);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Each cheek is 2.4 r wide and 1.6 r high.
  p.drawEllipse(QPointF(leftX, y), r * 1.2, r * 0.8);
  p.drawEllipse(QPointF(rightX, y), r * 1.2, r * 0.8);
}

// A leaf from base towards tip, as wide as width, with a vein.
void leaf(QPainter& p, QPointF base, QPointF tip, qreal width, const QColor& colour = LeafGreen) {
  const QPointF along = tip - base;
  const qreal length = std::hypot(along.x(), along.y());
  // across is the unit normal to the leaf scaled by width; a quadratic curve reaches halfway to
  // its control point, so base (0, 0), tip (20, 0) and width 8 put controls at (10, ±8) and make
  // the leaf 8 wide at its middle.
  const QPointF across(-along.y() / length * width, along.x() / length * width);
  const QPointF mid = base + along * 0.5;
  QPainterPath shape;
  shape.moveTo(base);
  shape.quadTo(mid + across, tip);
  shape.quadTo(mid - across, base);
  drawShape(p, shape, colour, 1.6);
  // The vein runs 80% of the way to the tip, in a darker shade of the leaf.
  stroke(p, line(base, base + along * 0.8), 1.0, colour.darker(160));
}

// A stalk: an ink line with a coloured core.
void stalk(QPainter& p, const QPainterPath& path, qreal width, const QColor& colour) {
  // The first stroke is 3.2 wider, so once the coloured core covers its middle, 1.6 px of it shows
  // on each side.
  stroke(p, path, width + 3.2);
  stroke(p, path, width, colour);
}

// A highlight: a soft white oval that makes a fruit look round.
void shine(QPainter& p, qreal x, qreal y, qreal rx, qreal ry, qreal degrees = -30) {
  QColor c(255, 255, 255, 170);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // The oval is turned about its own centre, so it stays where x and y put it.
  p.drawPath(rotated(ellipse(x, y, rx, ry), {x, y}, degrees));
}

void whiskers(QPainter& p, QPointF left, QPointF right, qreal length) {
  for (int i = -1; i <= 1; ++i) {
    // Three whiskers a side end 6 above, 1 above and 4 below their start, for a slight fan.
    stroke(p, line(left, left + QPointF(-length, i * 5.0 - 1)), 1.1);
    stroke(p, line(right, right + QPointF(length, i * 5.0 - 1)), 1.1);
  }
}

// A shaded 9 × 9 ball: light from the top left.
void ball(QPainter& p, const QColor& light, const QColor& base, const QColor& dark) {
  // The ball is drawn in a 9 × 9 picture, not the 100 × 100 one; it turns antialiasing on itself.
  p.setRenderHint(QPainter::Antialiasing, true);
  // The gradient's focal point (3, 2.8), up and left of the centre, is where the light colour
  // sits.
  QRadialGradient g(QPointF(4.5, 4.5), 4.6, QPointF(3.0, 2.8));
  g.setColorAt(0.0, light);
  g.setColorAt(0.45, base);
  g.setColorAt(1.0, dark);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  // The circle keeps a 0.3 margin inside the 9 × 9 picture.
  p.drawEllipse(QRectF(0.3, 0.3, 8.4, 8.4));
}

}  // namespace

void drawMouse(QPainter& p) {
  const QColor grey(165, 165, 172);
  const QColor pink(255, 170, 195);
  // Ears come first, so the face drawn after covers their lower parts; their centres are at x 21
  // and 79.
  for (qreal side : {-1.0, 1.0}) {
    drawShape(p, ellipse(50 + side * 29, 30, 19, 19), grey);
    drawShape(p, ellipse(50 + side * 29, 31, 12, 12), pink, 0);
  }
  // The face is symmetric about x 50, running from the chin at y 90 to the crown at y 30.
  QPainterPath face;
  face.moveTo(50, 90);
  face.cubicTo(28, 90, 17, 72, 18, 56);
  face.cubicTo(19, 38, 34, 30, 50, 30);
  face.cubicTo(66, 30, 81, 38, 82, 56);
  face.cubicTo(83, 72, 72, 90, 50, 90);
  drawShape(p, face, grey);
  eye(p, 39, 55, 4.2);
  eye(p, 61, 55, 4.2);
  cheeks(p, 68, 30, 70);
  whiskers(p, {35, 72}, {65, 72}, 17);
  drawShape(p, ellipse(50, 69, 5.5, 4.2), pink, 1.6);
  stroke(p, line({50, 73}, {50, 77}), 1.6);
  smile(p, {50, 74}, 9, 6, 2.0);
}

void drawFlower(QPainter& p) {
  // The stalk is drawn before the head, so the petals cover its top end.
  stalk(p, line({50, 62}, {50, 99}), 5, LeafGreen.lighter(110));
  leaf(p, {51, 86}, {74, 72}, 8);
  const QColor yellow(255, 222, 40);
  const QPointF centre(50, 40);
  for (int i = 0; i < 8; ++i) {
    // Each petal is centred 21 above the flower's centre, then turned by i × 45° about it, giving
    // eight evenly spaced petals.
    const QPainterPath petal = ellipse(centre.x(), centre.y() - 21, 10, 15);
    drawShape(p, rotated(petal, centre, i * 45.0), yellow);
  }
  drawShape(p, ellipse(centre.x(), centre.y(), 13, 13), QColor(255, 135, 20));
  for (int i = 0; i < 6; ++i) {
    // Six seeds at radius 6, one every 60°.
    const qreal a = i * std::numbers::pi / 3;
    dot(p, centre.x() + 6 * std::cos(a), centre.y() + 6 * std::sin(a), 1.3, QColor(190, 80, 0));
  }
}

void drawTomato(QPainter& p) {
  QPainterPath body;
  body.moveTo(50, 30);
  body.cubicTo(72, 24, 92, 38, 91, 60);
  body.cubicTo(90, 82, 72, 93, 50, 93);
  body.cubicTo(28, 93, 10, 82, 9, 60);
  body.cubicTo(8, 38, 28, 24, 50, 30);
  drawShape(p, body, QColor(228, 38, 30));
  shine(p, 30, 50, 7, 11, 30);
  // The green star of sepals on top, and its stalk.
  QPainterPath star;
  const QPointF c(50, 32);
  // Ten points alternate between radius 20 and 6, starting at the top and stepping 36°, stretched
  // 1.15 across and 0.75 down into a flattened star.
  for (int i = 0; i < 10; ++i) {
    const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const qreal r = i % 2 == 0 ? 20 : 6;
    const QPointF pt(c.x() + r * std::cos(a) * 1.15, c.y() + r * std::sin(a) * 0.75);
    if (i == 0) {
      star.moveTo(pt);
    } else {
      star.lineTo(pt);
    }
  }
  star.closeSubpath();
  // Turning the star 180° puts one long sepal straight down instead of straight up.
  drawShape(p, rotated(star, c, 180), QColor(40, 160, 40), 1.6);
  // The stalk follows the sepals so it lies on top of them.
  stalk(p, line({50, 30}, {52, 14}), 3.5, QColor(40, 160, 40));
}

void drawOrange(QPainter& p) {
  drawShape(p, ellipse(50, 58, 37, 35), QColor(255, 150, 20));
  for (int i = 0; i < 14; ++i) {
    // A fixed scatter: angle i × 2.4 radians and radius 8 to 29 from i × 37 mod 22, e.g. i = 1
    // gives radius 23 at 2.4 radians.
    const qreal a = i * 2.4;
    const qreal r = 8 + (i * 37 % 22);
    dot(p, 50 + r * std::cos(a), 60 + r * std::sin(a) * 0.9, 0.9, QColor(215, 110, 0));
  }
  shine(p, 33, 44, 7, 11, 35);
  stalk(p, line({50, 25}, {49, 17}), 3, StemBrown);
  leaf(p, {50, 20}, {84, 10}, 9);
}

void drawApple(QPainter& p) {
  QPainterPath apple;
  // The path starts and ends at the dip at (50, 32) between the apple's two top lobes.
  apple.moveTo(50, 32);
  apple.cubicTo(62, 22, 90, 22, 90, 54);
  apple.cubicTo(90, 78, 72, 96, 60, 93);
  apple.cubicTo(55, 91, 45, 91, 40, 93);
  apple.cubicTo(28, 96, 10, 78, 10, 54);
  apple.cubicTo(10, 22, 38, 22, 50, 32);
  drawShape(p, apple, QColor(220, 28, 40));
  shine(p, 28, 50, 6, 12, 20);
  QPainterPath stem;
  stem.moveTo(50, 34);
  stem.quadTo(50, 20, 45, 10);
  stalk(p, stem, 3.5, StemBrown);
  leaf(p, {51, 24}, {80, 10}, 9);
}

void drawPeach(QPainter& p) {
  // Leaves go first, so the peach covers their bases.
  leaf(p, {50, 28}, {20, 12}, 9);
  leaf(p, {50, 28}, {80, 12}, 9);
  QPainterPath peach;
  peach.moveTo(54, 22);
  peach.cubicTo(76, 28, 90, 44, 88, 64);
  peach.cubicTo(86, 84, 68, 95, 50, 95);
  peach.cubicTo(32, 95, 13, 84, 12, 64);
  peach.cubicTo(11, 44, 28, 28, 54, 22);
  // The flesh is palest at (62, 74) and deepens towards 52 px away from there.
  QRadialGradient g(QPointF(62, 74), 52);
  g.setColorAt(0.0, QColor(255, 205, 190));
  g.setColorAt(0.55, QColor(255, 160, 180));
  g.setColorAt(1.0, QColor(240, 95, 140));
  p.setBrush(g);
  // The pen and gradient brush are set here directly, as the fill is a gradient rather than one
  // colour.
  p.setPen(QPen(Ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(peach);
  QPainterPath crease;
  crease.moveTo(54, 23);
  crease.cubicTo(40, 40, 40, 70, 48, 94);
  stroke(p, crease, 1.6, QColor(200, 70, 110));
  shine(p, 30, 54, 5, 10, 20);
}

void drawGrapes(QPainter& p) {
  stalk(p, line({50, 22}, {55, 8}), 3.5, StemBrown);
  leaf(p, {54, 16}, {86, 18}, 10);
  const QColor purple(128, 50, 165);
  // Ten berries in rows of four, three, two and one form a bunch narrowing downwards; later rows
  // are drawn over the rows above.
  const QPointF berries[] = {{23, 32}, {41, 30}, {59, 30}, {77, 32}, {32, 48},
                             {50, 47}, {68, 48}, {41, 64}, {59, 64}, {50, 80}};
  for (const QPointF& b : berries) {
    drawShape(p, ellipse(b.x(), b.y(), 10, 10), purple, 1.8);
    dot(p, b.x() - 3.5, b.y() - 3.5, 2.4, QColor(220, 180, 240));
  }
}

void drawChestnut(QPainter& p) {
  QPainterPath nut;
  nut.moveTo(50, 12);
  nut.cubicTo(60, 22, 88, 40, 88, 66);
  nut.cubicTo(88, 86, 70, 94, 50, 94);
  nut.cubicTo(30, 94, 12, 86, 12, 66);
  nut.cubicTo(12, 40, 40, 22, 50, 12);
  QRadialGradient g(QPointF(40, 45), 55);
  g.setColorAt(0.0, QColor(170, 95, 45));
  g.setColorAt(1.0, QColor(105, 50, 20));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  // The nut is filled without a pen first, so its outline can be drawn last, over the base.
  p.drawPath(nut);
  // The pale rough base, clipped to the nut.
  p.save();
  // The clip keeps the pale base inside the nut; save and restore limit the clip to this part.
  p.setClipPath(nut);
  QPainterPath base;
  base.moveTo(0, 100);
  base.lineTo(0, 74);
  base.cubicTo(30, 66, 70, 66, 100, 74);
  base.lineTo(100, 100);
  p.setBrush(QColor(232, 200, 150));
  p.drawPath(base);
  for (int i = 0; i < 12; ++i) {
    // A fixed scatter of specks across x 22 to 77 and y 78 to 89.
    dot(p, 22 + (i * 23 % 56), 78 + (i * 7 % 12), 0.9, QColor(170, 130, 90));
  }
  p.restore();
  // Stroking the outline after restore lets it cover the clipped base's edge.
  stroke(p, nut, 2.0);
  QPainterPath edge;
  edge.moveTo(14, 75);
  edge.cubicTo(30, 66, 70, 66, 86, 75);
  stroke(p, edge, 1.6);
  shine(p, 34, 42, 4, 10, 30);
  stroke(p, line({50, 12}, {50, 6}), 2.4, QColor(200, 170, 120));
}

void drawGirl(QPainter& p) {
  const QColor red(220, 30, 40);
  // Bunches on both sides, tied with red.
  for (qreal side : {-1.0, 1.0}) {
    // Order is back to front: bunches, back of the hair, ties, blouse, neck, collar, face, fringe,
    // then the features; the bunches tilt 25° outwards.
    drawShape(p, rotated(ellipse(50 + side * 34, 56, 11, 16), {50 + side * 34, 56}, side * -25),
              Black);
  }
  drawShape(p, ellipse(50, 44, 30, 29), Black);  // the back of the hair
  for (qreal side : {-1.0, 1.0}) drawShape(p, ellipse(50 + side * 29, 50, 4.5, 4.5), red, 1.5);
  // Shoulders in a white blouse with a red collar.
  QPainterPath blouse;
  blouse.moveTo(14, 101);
  blouse.cubicTo(16, 86, 30, 80, 50, 80);
  blouse.cubicTo(70, 80, 84, 86, 86, 101);
  drawShape(p, blouse, Qt::white);
  QPainterPath neck;
  neck.addRect(QRectF(44, 68, 12, 14));
  drawShape(p, neck, Skin, 0);
  for (qreal side : {-1.0, 1.0}) {
    QPainterPath flap;
    flap.moveTo(50, 82);
    flap.cubicTo(50 + side * 8, 79, 50 + side * 18, 80, 50 + side * 21, 83);
    flap.cubicTo(50 + side * 19, 92, 50 + side * 8, 95, 50, 90);
    flap.closeSubpath();
    drawShape(p, flap, red, 1.6);
  }
  // The face is drawn over the neck's top and the hair's lower edge.
  drawShape(p, ellipse(50, 50, 25, 25), Skin);
  // Fringe over the forehead.
  QPainterPath fringe;
  // The fringe's lower edge zigzags between y 35 and 42 across the forehead.
  fringe.moveTo(23, 50);
  fringe.cubicTo(20, 26, 36, 18, 50, 18);
  fringe.cubicTo(64, 18, 80, 26, 77, 50);
  fringe.lineTo(72, 38);
  fringe.lineTo(64, 42);
  fringe.lineTo(57, 35);
  fringe.lineTo(50, 41);
  fringe.lineTo(43, 35);
  fringe.lineTo(36, 42);
  fringe.lineTo(28, 38);
  fringe.closeSubpath();
  drawShape(p, fringe, Black, 1.5);
  eye(p, 41, 52, 3.8);
  eye(p, 59, 52, 3.8);
  cheeks(p, 60, 33, 67);
  smile(p, {50, 60}, 6, 5, 2.0);
}

void drawRabbit(QPainter& p) {
  const QColor white(252, 252, 252);
  const QColor pink(255, 165, 190);
  for (qreal side : {-1.0, 1.0}) {
    const QPointF c(50 + side * 13, 26);
    // Each ear is tilted 12° outwards about its centre, and the pink inner ear is turned by the
    // same angle about the same point so it stays inside.
    drawShape(p, rotated(ellipse(c.x(), c.y(), 9, 24), c, side * 12), white);
    p.setPen(Qt::NoPen);
    p.setBrush(pink);
    p.drawPath(rotated(ellipse(c.x(), c.y() + 2, 4.5, 17), c, side * 12));
  }
  // The head follows the ears and covers their bases.
  drawShape(p, ellipse(50, 65, 30, 26), white);
  eye(p, 39, 60, 4.0);
  eye(p, 61, 60, 4.0);
  cheeks(p, 72, 30, 70);
  whiskers(p, {36, 74}, {64, 74}, 16);
  drawShape(p, ellipse(50, 70, 4.5, 3.5), pink, 1.4);
  QPainterPath mouth;
  mouth.moveTo(50, 73);
  mouth.lineTo(50, 77);
  mouth.moveTo(44, 78);
  mouth.quadTo(47, 81, 50, 77);
  mouth.quadTo(53, 81, 56, 78);
  stroke(p, mouth, 1.6);
}

void drawBear(QPainter& p) {
  const QColor brown(160, 95, 45);
  const QColor tan(232, 190, 140);
  for (qreal side : {-1.0, 1.0}) {
    drawShape(p, ellipse(50 + side * 28, 26, 13, 13), brown);
    drawShape(p, ellipse(50 + side * 28, 27, 7, 7), tan, 0);
  }
  drawShape(p, ellipse(50, 57, 36, 33), brown);
  drawShape(p, ellipse(50, 70, 16, 12), tan, 1.6);
  eye(p, 37, 52, 4.2);
  eye(p, 63, 52, 4.2);
  drawShape(p, ellipse(50, 64, 6.5, 4.5), Black, 1.2);
  stroke(p, line({50, 68}, {50, 73}), 1.8);
  smile(p, {50, 71}, 7, 4, 1.8);
}

void drawGiraffe(QPainter& p) {
  const QColor yellow(250, 205, 70);
  const QColor muzzleColour(255, 230, 165);
  const QColor spot(195, 115, 40);
  // Neck behind the head.
  QPainterPath neck;
  neck.addRect(QRectF(39, 70, 22, 34));
  drawShape(p, neck, yellow);
  // Horns with knobs, and ears.
  for (qreal side : {-1.0, 1.0}) {
    stalk(p, line({50 + side * 8, 28}, {50 + side * 10, 10}), 3.5, yellow);
    drawShape(p, ellipse(50 + side * 10, 9, 4.5, 4.5), spot, 1.6);
    const QPointF ear(50 + side * 26, 32);
    drawShape(p, rotated(ellipse(ear.x(), ear.y(), 11, 5), ear, side * 20), yellow);
  }
  // One long head: a round brow that runs down into a wide muzzle.
  QPainterPath head;
  head.moveTo(50, 20);
  head.cubicTo(64, 20, 71, 30, 69, 44);
  head.cubicTo(68, 52, 66, 56, 66, 62);
  head.cubicTo(68, 74, 62, 82, 50, 82);
  head.cubicTo(38, 82, 32, 74, 34, 62);
  head.cubicTo(34, 56, 32, 52, 31, 44);
  head.cubicTo(29, 30, 36, 20, 50, 20);
  drawShape(p, head, yellow, 0);
  p.save();
  // Clipping to the head trims the muzzle and the spots at its edge; the outline is stroked after
  // restore so they do not cover it.
  p.setClipPath(head);
  drawShape(p, ellipse(50, 71, 20, 13), muzzleColour, 1.4);
  for (const QPointF& s :
       {QPointF(40, 30), QPointF(60, 29), QPointF(50, 24), QPointF(36, 50), QPointF(64, 50)}) {
    drawShape(p, ellipse(s.x(), s.y(), 4.5, 3.5), spot, 0);
  }
  p.restore();
  stroke(p, head, 2.0);
  p.save();
  // The neck's spots are clipped to the neck, so those near its sides are cut off.
  p.setClipPath(neck);
  for (const QPointF& s : {QPointF(43, 90), QPointF(58, 97), QPointF(57, 84)}) {
    drawShape(p, ellipse(s.x(), s.y(), 5, 4), spot, 0);
  }
  p.restore();
  eye(p, 42, 45, 3.6);
  eye(p, 58, 45, 3.6);
  dot(p, 44, 68, 2.0, Ink);
  dot(p, 56, 68, 2.0, Ink);
  smile(p, {50, 73}, 7, 4, 1.8);
}

void drawMushrooms(QPainter& p) {
  const QColor stem(245, 232, 200);
  const QColor brown(150, 85, 40);
  const QColor gills(215, 180, 130);
  // Each mushroom is stem, gills, then cap, so the cap covers the stem's top; the stem widens from
  // 0.45 of stemW at the cap to about 0.7 near the bottom, whose edge sags 4 below stemH.
  auto mushroom = [&](qreal cx, qreal capY, qreal capRx, qreal capRy, qreal stemW, qreal stemH) {
    QPainterPath s;
    s.moveTo(cx - stemW * 0.45, capY);
    s.cubicTo(cx - stemW * 0.5, capY + stemH * 0.5, cx - stemW * 0.7, capY + stemH * 0.9,
              cx - stemW * 0.6, capY + stemH);
    s.quadTo(cx, capY + stemH + 4, cx + stemW * 0.6, capY + stemH);
    s.cubicTo(cx + stemW * 0.7, capY + stemH * 0.9, cx + stemW * 0.5, capY + stemH * 0.5,
              cx + stemW * 0.45, capY);
    s.closeSubpath();
    drawShape(p, s, stem);
    drawShape(p, ellipse(cx, capY, capRx * 0.92, capRy * 0.28), gills, 1.6);
    QPainterPath cap;
    cap.moveTo(cx - capRx, capY);
    // The cap's control points lie 1.3 capRy above its rim, giving a dome; the underside curves
    // back up a little.
    cap.cubicTo(cx - capRx, capY - capRy * 1.3, cx + capRx, capY - capRy * 1.3, cx + capRx, capY);
    cap.quadTo(cx, capY - capRy * 0.25, cx - capRx, capY);
    drawShape(p, cap, brown);
    shine(p, cx - capRx * 0.45, capY - capRy * 0.6, capRx * 0.16, capRy * 0.22, 40);
  };
  // A large mushroom on the left, and a smaller one lower down on the right.
  mushroom(38, 44, 30, 26, 20, 46);
  mushroom(76, 68, 18, 15, 12, 26);
}

void drawCrab(QPainter& p) {
  const QColor red(228, 50, 40);
  // Legs, three a side, then the arms up to the claws.
  for (qreal side : {-1.0, 1.0}) {
    for (int i = 0; i < 3; ++i) {
      QPainterPath leg;
      // Each leg runs out from the body to a knee, then down to a foot, each lower leg 7 to 9 px
      // further down.
      leg.moveTo(50 + side * 22, 62 + i * 7);
      leg.lineTo(50 + side * 38, 58 + i * 9);
      leg.lineTo(50 + side * 44, 70 + i * 9);
      stalk(p, leg, 3.4, red);
    }
    QPainterPath arm;
    arm.moveTo(50 + side * 20, 54);
    arm.lineTo(50 + side * 32, 40);
    stalk(p, arm, 4.4, red);
  }
  for (qreal side : {-1.0, 1.0}) {
    // A claw: a round pincer with a V cut into its top.
    const QPointF c(50 + side * 34, 28);
    QPainterPath claw = ellipse(c.x(), c.y(), 13, 13);
    QPainterPath notch;
    notch.moveTo(c);
    notch.lineTo(c.x() - side * 2, c.y() - 18);
    notch.lineTo(c.x() + side * 12, c.y() - 14);
    notch.closeSubpath();
    // Subtracting the triangle from the circle cuts the V; the claw is then turned 10° outwards
    // about its centre.
    drawShape(p, rotated(claw.subtracted(notch), c, side * 10), red);
  }
  // Eyes on stalks.
  for (qreal side : {-1.0, 1.0}) {
    stalk(p, line({50 + side * 8, 50}, {50 + side * 9, 38}), 2.6, red);
    drawShape(p, ellipse(50 + side * 9, 36, 5, 5), Qt::white, 1.6);
    dot(p, 50 + side * 9, 37, 2.4, Black);
  }
  // The body comes after the legs, arms and eye stalks, covering their inner ends.
  drawShape(p, ellipse(50, 64, 27, 18), red);
  shine(p, 38, 57, 5, 3, -10);
  smile(p, {50, 66}, 8, 6, 2.0);
}

void drawHorse(QPainter& p) {
  const QColor brown(165, 95, 45);
  const QColor muzzle(205, 150, 105);
  const QColor mane(75, 40, 20);
  for (qreal side : {-1.0, 1.0}) {
    QPainterPath ear;
    ear.moveTo(50 + side * 10, 24);
    ear.quadTo(50 + side * 16, 4, 50 + side * 22, 4);
    ear.quadTo(50 + side * 24, 16, 50 + side * 20, 30);
    ear.closeSubpath();
    drawShape(p, ear, brown);
  }
  QPainterPath head;
  head.moveTo(50, 14);
  head.cubicTo(66, 14, 74, 28, 70, 48);
  head.lineTo(66, 68);
  head.lineTo(34, 68);
  head.lineTo(30, 48);
  head.cubicTo(26, 28, 34, 14, 50, 14);
  // Uniting the head with the muzzle oval gives one shape with a single outline.
  QPainterPath face = head.united(ellipse(50, 76, 21, 18));
  drawShape(p, face, brown);
  // A white blaze down the nose.
  QPainterPath blaze;
  blaze.moveTo(47, 30);
  blaze.lineTo(53, 30);
  blaze.lineTo(55, 62);
  blaze.lineTo(45, 62);
  blaze.closeSubpath();
  drawShape(p, blaze, QColor(250, 245, 235), 0);
  drawShape(p, ellipse(50, 78, 19, 15), muzzle, 1.6);
  // Forelock between the ears.
  QPainterPath forelock;
  forelock.moveTo(38, 20);
  forelock.quadTo(50, 8, 62, 20);
  forelock.lineTo(58, 30);
  forelock.lineTo(54, 24);
  forelock.lineTo(50, 34);
  forelock.lineTo(46, 24);
  forelock.lineTo(42, 30);
  forelock.closeSubpath();
  drawShape(p, forelock, mane, 1.5);
  eye(p, 36, 44, 4.0);
  eye(p, 64, 44, 4.0);
  drawShape(p, ellipse(42, 78, 3, 4.5), mane, 1.0);
  drawShape(p, ellipse(58, 78, 3, 4.5), mane, 1.0);
  smile(p, {50, 84}, 7, 3.5, 1.8);
}

void drawCow(QPainter& p) {
  const QColor white(252, 252, 252);
  const QColor pink(255, 182, 185);
  const QColor horn(240, 225, 175);
  for (qreal side : {-1.0, 1.0}) {
    QPainterPath h;
    h.moveTo(50 + side * 14, 24);
    h.quadTo(50 + side * 26, 22, 50 + side * 26, 8);
    h.quadTo(50 + side * 32, 20, 50 + side * 20, 30);
    h.closeSubpath();
    drawShape(p, h, horn, 1.6);
    const QPointF ear(50 + side * 32, 38);
    drawShape(p, rotated(ellipse(ear.x(), ear.y(), 13, 6.5), ear, side * 20), Black);
    p.setPen(Qt::NoPen);
    p.setBrush(pink);
    p.drawPath(rotated(ellipse(ear.x() + side * 1, ear.y(), 8, 3.5), ear, side * 20));
  }
  // The head path is kept for clipping the black patches to it; the outline is stroked again after
  // restore so the patches do not cover it.
  QPainterPath head = ellipse(50, 48, 25, 28);
  drawShape(p, head, white);
  p.save();
  p.setClipPath(head);
  QPainterPath patch;
  patch.moveTo(20, 20);
  patch.lineTo(50, 18);
  patch.cubicTo(52, 30, 44, 40, 36, 44);
  patch.cubicTo(28, 48, 22, 40, 20, 20);
  drawShape(p, patch, Black, 0);
  drawShape(p, ellipse(70, 56, 8, 10), Black, 0);
  p.restore();
  stroke(p, head, 2.0);
  eye(p, 39, 48, 3.8);
  eye(p, 61, 48, 3.8);
  drawShape(p, ellipse(50, 75, 23, 15), pink);
  drawShape(p, ellipse(41, 74, 3.5, 4.5), QColor(140, 70, 80), 0);
  drawShape(p, ellipse(59, 74, 3.5, 4.5), QColor(140, 70, 80), 0);
  smile(p, {50, 80}, 7, 4, 1.8);
}

void drawLion(QPainter& p) {
  const QColor mane(205, 105, 25);
  const QColor face(252, 200, 80);
  const QColor muzzle(255, 238, 190);
  const QPointF c(50, 52);
  QPainterPath maneShape;
  constexpr int bumps = 14;
  // Running i up to 28 inclusive makes the last point land on the first (angle 2π) and close the
  // mane; even points sit at radius 46 and odd at 38, each scaled by 0.98, every π/14, about
  // 12.9°, apart.
  for (int i = 0; i <= bumps * 2; ++i) {
    const qreal a = i * std::numbers::pi / bumps;
    const qreal r = i % 2 == 0 ? 46 : 38;
    const QPointF pt(c.x() + r * std::cos(a) * 0.98, c.y() + r * std::sin(a) * 0.98);
    if (i == 0) {
      maneShape.moveTo(pt);
    } else {
      // Each tuft bulges outwards between two inner points.
      const qreal am = (i - 0.5) * std::numbers::pi / bumps;
      // The control point sits on radius 47 halfway between the two points, so every stretch
      // bulges outwards.
      const QPointF bulge(c.x() + 47 * std::cos(am), c.y() + 47 * std::sin(am));
      maneShape.quadTo(bulge, pt);
    }
  }
  drawShape(p, maneShape, mane);
  for (qreal side : {-1.0, 1.0}) {
    drawShape(p, ellipse(50 + side * 20, 28, 8, 8), face);
    drawShape(p, ellipse(50 + side * 20, 29, 4, 4), mane, 0);
  }
  drawShape(p, ellipse(50, 54, 28, 27), face);
  drawShape(p, ellipse(44, 67, 8, 6.5), muzzle, 1.4);
  drawShape(p, ellipse(56, 67, 8, 6.5), muzzle, 1.4);
  eye(p, 39, 49, 4.0);
  eye(p, 61, 49, 4.0);
  QPainterPath nose;
  nose.moveTo(44, 59);
  nose.lineTo(56, 59);
  nose.lineTo(50, 66);
  nose.closeSubpath();
  drawShape(p, nose, QColor(110, 55, 30), 1.4);
  for (qreal side : {-1.0, 1.0}) {
    // Three whisker dots a side at 5, 8 and 11 from the middle, at y 66, 69 and 66.
    for (int i = 0; i < 3; ++i) dot(p, 50 + side * (5 + i * 3), 66 + (i % 2) * 3, 0.9, Ink);
  }
  smile(p, {50, 73}, 5, 3, 1.6);
}

void drawChick(QPainter& p) {
  const QColor yellow(255, 226, 40);
  const QColor shell(255, 252, 238);
  const QColor orange(255, 140, 20);
  // The chick rises out of the lower shell; the upper shell sits on its head.
  drawShape(p, ellipse(50, 52, 23, 22), yellow);
  for (qreal side : {-1.0, 1.0}) {
    QPainterPath wing;
    wing.moveTo(50 + side * 20, 58);
    wing.quadTo(50 + side * 34, 52, 50 + side * 32, 40);
    wing.quadTo(50 + side * 26, 48, 50 + side * 19, 50);
    drawShape(p, wing, yellow, 1.6);
  }
  QPainterPath lower;
  lower.moveTo(18, 64);
  const qreal zigzag[] = {18, 26, 34, 42, 50, 58, 66, 74, 82};
  // The lower shell's top edge zigzags from x 18 to 82 between y 64 and 56.
  for (int i = 0; i < 9; ++i) lower.lineTo(zigzag[i], i % 2 == 0 ? 64 : 56);
  lower.cubicTo(86, 80, 70, 96, 50, 96);
  lower.cubicTo(30, 96, 14, 80, 18, 64);
  drawShape(p, lower, shell);
  QPainterPath upper;
  upper.moveTo(32, 28);
  upper.cubicTo(34, 12, 66, 12, 68, 28);
  // The upper shell's lower edge steps left by 7.2 from x 68 to 32, alternating y 24 and 30;
  // closing joins (32, 30) back to the start at (32, 28).
  for (int i = 0; i < 5; ++i) upper.lineTo(68 - (i + 1) * 7.2, i % 2 == 0 ? 24 : 30);
  upper.closeSubpath();
  // The upper shell is tilted 15° about (50, 24), at the top of the chick's head.
  drawShape(p, rotated(upper, {50, 24}, -15), shell);
  eye(p, 42, 47, 3.4);
  eye(p, 58, 47, 3.4);
  QPainterPath beak;
  beak.moveTo(45, 54);
  beak.lineTo(55, 54);
  beak.lineTo(50, 61);
  beak.closeSubpath();
  drawShape(p, beak, orange, 1.4);
  cheeks(p, 56, 36, 64, 3.5);
}

void drawMonkey(QPainter& p) {
  const QColor brown(135, 80, 40);
  const QColor face(245, 205, 165);
  for (qreal side : {-1.0, 1.0}) {
    drawShape(p, ellipse(50 + side * 36, 52, 12, 12), brown);
    drawShape(p, ellipse(50 + side * 36, 52, 7, 7), face, 1.2);
  }
  drawShape(p, ellipse(50, 50, 34, 34), brown);
  // The bare face: two rounds for the eyes over a wide muzzle.
  QPainterPath bare = ellipse(40, 46, 13, 14).united(ellipse(60, 46, 13, 14));
  bare = bare.united(ellipse(50, 66, 22, 16));
  drawShape(p, bare, face, 1.6);
  // A tuft of hair on top.
  QPainterPath tuft;
  tuft.moveTo(44, 18);
  tuft.quadTo(46, 8, 52, 6);
  tuft.quadTo(50, 12, 56, 16);
  stroke(p, tuft, 2.0);
  eye(p, 41, 48, 3.8);
  eye(p, 59, 48, 3.8);
  dot(p, 47, 60, 1.6, Ink);
  dot(p, 53, 60, 1.6, Ink);
  smile(p, {50, 66}, 10, 7, 2.0);
}

void drawBoy(QPainter& p) {
  const QColor blue(40, 90, 220);
  // Shoulders in a blue shirt with a collar.
  QPainterPath shirt;
  shirt.moveTo(12, 101);
  shirt.cubicTo(14, 86, 30, 79, 50, 79);
  shirt.cubicTo(70, 79, 86, 86, 88, 101);
  drawShape(p, shirt, blue);
  QPainterPath neck;
  neck.addRect(QRectF(43, 66, 14, 16));
  drawShape(p, neck, Skin, 0);
  for (qreal side : {-1.0, 1.0}) {
    QPainterPath collar;
    collar.moveTo(50, 88);
    collar.lineTo(50 + side * 9, 78);
    collar.lineTo(50 + side * 18, 82);
    collar.lineTo(50 + side * 13, 92);
    collar.closeSubpath();
    drawShape(p, collar, blue.lighter(130), 1.6);
  }
  for (qreal side : {-1.0, 1.0}) drawShape(p, ellipse(50 + side * 26, 52, 5, 7), Skin);
  drawShape(p, ellipse(50, 48, 26, 27), Skin);
  // Short hair: a cap of black with a ragged fringe.
  QPainterPath hair;
  hair.moveTo(23, 50);
  hair.cubicTo(18, 24, 34, 14, 52, 15);
  hair.cubicTo(70, 16, 82, 28, 77, 50);
  hair.lineTo(74, 36);
  hair.lineTo(66, 34);
  hair.lineTo(60, 29);
  hair.lineTo(52, 34);
  hair.lineTo(44, 29);
  hair.lineTo(36, 35);
  hair.lineTo(28, 36);
  hair.closeSubpath();
  drawShape(p, hair, Black, 1.5);
  stroke(p, line({36, 42}, {44, 41}), 2.2);
  stroke(p, line({56, 41}, {64, 42}), 2.2);
  eye(p, 40, 50, 3.8);
  eye(p, 60, 50, 3.8);
  cheeks(p, 59, 32, 68, 4);
  smile(p, {50, 58}, 8, 6, 2.2);
}

void drawRedBall(QPainter& p) {
  ball(p, QColor(255, 200, 190), QColor(235, 30, 30), QColor(120, 0, 0));
}

void drawYellowGreenBall(QPainter& p) {
  ball(p, QColor(250, 255, 200), QColor(190, 230, 40), QColor(80, 110, 0));
}

}  // namespace artwork
