/*
 * Keeps everything the form draws in one image that is made only at the first drawing. Each canvas
 * operation opens a painter on that surface, hands the work to the shared painting helpers, and
 * reports the logical rectangle it touched through OnPainted. paintOn draws the image, or only the
 * background colour while nothing has been drawn.
 */
#include "qt/ImageCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qt/CanvasPainting.h"
#include "qt/Fonts.h"

namespace qtui {

ImageCanvas::ImageCanvas(int width, int height, double scale, vcl::TColor background,
                         PictureCache& pictures)
    : scale_(std::clamp(scale, 1.0, 4.0)), background_(toQColor(background)), pictures_(pictures) {
  // The size is in device pixels: each side is at least 1 and is rounded up, so a width of 101 at
  // scale 1.5 gives ceil(151.5) = 152.
  size_ = QSize(static_cast<int>(std::ceil(std::max(width, 1) * scale_)),
                static_cast<int>(std::ceil(std::max(height, 1) * scale_)));
}

QImage& ImageCanvas::surface() {
  if (image_.isNull()) {
    image_ = QImage(size_, QImage::Format_RGB32);
    // With this ratio set, painters draw in logical coordinates on the larger image.
    image_.setDevicePixelRatio(scale_);
    image_.fill(background_);
  }
  return image_;
}

void ImageCanvas::paintOn(QPainter& painter, const QRect& target) const {
  if (image_.isNull())
    painter.fillRect(target, background_);
  else
    painter.drawImage(target, image_);
}

void ImageCanvas::rectangle(const vcl::TCanvas& canvas, int left, int top, int right, int bottom) {
  QPainter painter(&surface());
  painted(paintRectangle(painter, canvas, left, top, right, bottom));
}

void ImageCanvas::textOut(const vcl::TCanvas& canvas, int x, int y, const std::string& text) {
  QPainter painter(&surface());
  painted(paintText(painter, canvas, x, y, text));
}

void ImageCanvas::draw(const vcl::TCanvas& /*canvas*/, int x, int y, const vcl::TPicture& picture) {
  QPainter painter(&surface());
  painted(paintPicture(painter, pictures_, x, y, picture));
}

void ImageCanvas::line(const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2) {
  QPainter painter(&surface());
  painted(paintLine(painter, canvas, x1, y1, x2, y2));
}

void ImageCanvas::painted(const QRect& rect) {
  if (!rect.isEmpty() && OnPainted) OnPainted(rect);
}

}  // namespace qtui
