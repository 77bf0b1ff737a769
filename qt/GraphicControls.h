// Pictures and labels have no window of their own: the widget of their
// parent paints them, bottom first, over the parent's background. This is
// where they are measured and painted.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRegion>
#include <QSize>

#include "vcl/Controls.h"

namespace qtui {

class PictureCache;

// The font a label is painted in: its own, fitted to the room it has.
QFont labelFont(const vcl::TLabel& label);

// The size an auto-sized label takes: its text in its font (an empty caption
// keeps the height of one line).
QSize labelTextSize(const vcl::TLabel& label);

// Paints every visible graphic child of `parent` that meets `region`, in
// stacking order; coordinates are the parent's own.
void paintGraphicChildren(QPainter& painter, const vcl::TWinControl& parent, const QRegion& region,
                          PictureCache& pictures);

}  // namespace qtui
