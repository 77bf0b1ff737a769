// The window's drawing surface: an image the size of the client area that
// keeps everything drawn on it, so covering, minimising or repainting the
// window never loses the pupil's progress log. Until the first drawing the
// surface is its background colour alone and takes no memory.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>

#include "vcl/Canvas.h"

namespace qtui {

class PictureCache;

class ImageCanvas : public vcl::TCanvasBackend {
 public:
  // `scale` is the screen's device pixel ratio: the image holds that many
  // device pixels per logical pixel so text stays sharp on HiDPI screens.
  ImageCanvas(int width, int height, double scale, vcl::TColor background, PictureCache& pictures);

  // Paints the surface into `target`, the logical rectangle it covers.
  void paintOn(QPainter& painter, const QRect& target) const;
  // Hears the logical rectangle each operation touched.
  std::function<void(const QRect&)> OnPainted;

  void rectangle(const vcl::TCanvas& canvas, int left, int top, int right, int bottom) override;
  void textOut(const vcl::TCanvas& canvas, int x, int y, const std::string& text) override;
  void draw(const vcl::TCanvas& canvas, int x, int y, const vcl::TPicture& picture) override;
  void line(const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2) override;

 private:
  void painted(const QRect& rect);
  // The image, made on the first drawing.
  QImage& surface();

  QSize size_;  // device pixels
  double scale_;
  QColor background_;
  QImage image_;
  PictureCache& pictures_;
};

}  // namespace qtui
