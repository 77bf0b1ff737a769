// The canvas operations drawn with a QPainter, on whatever device it paints:
// the window's backing image or a printed page. Each returns the rectangle it
// touched, in device coordinates, so a window can repaint just that.
#pragma once

#include <QPainter>
#include <QRect>
#include <string>

#include "vcl/Canvas.h"

namespace qtui {

class PictureCache;

// Fills (left, top)–(right − 1, bottom − 1) with the brush and outlines it
// just inside with the pen: one pixel on the screen, at least 1/300 inch on
// a printer.
QRect paintRectangle(QPainter& painter, const vcl::TCanvas& canvas, int left, int top, int right,
                     int bottom);
// The text with the top left of its character cell at (x, y), on a box of
// the brush colour as wide as the text and as high as the cell.
QRect paintText(QPainter& painter, const vcl::TCanvas& canvas, int x, int y,
                const std::string& text);
// The picture at its own size.
QRect paintPicture(QPainter& painter, PictureCache& pictures, int x, int y,
                   const vcl::TPicture& picture);
// From (x1, y1) up to but not including (x2, y2), with the pen, as wide as
// a rectangle's outline and centred on the line.
QRect paintLine(QPainter& painter, const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2);

}  // namespace qtui
