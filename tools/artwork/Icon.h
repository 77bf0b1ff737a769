// The program's icon: one raised key of the keypad, in the window's green,
// with a white division sign. Drawn as PNGs for the icon theme's fixed sizes
// (laid on whole pixels, so it stays readable at 16) and as a scalable SVG
// from the same shapes.
#pragma once

#include <QImage>
#include <QString>

namespace artwork {

QImage renderIcon(int size);
QString iconSvg();

}  // namespace artwork
