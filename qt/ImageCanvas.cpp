#include "qt/ImageCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qt/CanvasPainting.h"
#include "qt/Fonts.h"

namespace qtui {

ImageCanvas::ImageCanvas(int width, int height, double scale, vcl::TColor background,
                         PictureCache& pictures)
    : pictures_(pictures) {
  scale = std::clamp(scale, 1.0, 4.0);
  const int w = static_cast<int>(std::ceil(std::max(width, 1) * scale));
  const int h = static_cast<int>(std::ceil(std::max(height, 1) * scale));
  image_ = QImage(w, h, QImage::Format_RGB32);
  image_.setDevicePixelRatio(scale);
  image_.fill(toQColor(background));
}

void ImageCanvas::rectangle(const vcl::TCanvas& canvas, int left, int top, int right, int bottom) {
  QPainter painter(&image_);
  painted(paintRectangle(painter, canvas, left, top, right, bottom));
}

void ImageCanvas::textOut(const vcl::TCanvas& canvas, int x, int y, const std::string& text) {
  QPainter painter(&image_);
  painted(paintText(painter, canvas, x, y, text));
}

void ImageCanvas::draw(const vcl::TCanvas& /*canvas*/, int x, int y, const vcl::TPicture& picture) {
  QPainter painter(&image_);
  painted(paintPicture(painter, pictures_, x, y, picture));
}

void ImageCanvas::line(const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2) {
  QPainter painter(&image_);
  painted(paintLine(painter, canvas, x1, y1, x2, y2));
}

void ImageCanvas::painted(const QRect& rect) {
  if (!rect.isEmpty() && OnPainted) OnPainted(rect);
}

}  // namespace qtui
