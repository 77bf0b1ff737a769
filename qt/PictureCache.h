// Pictures as Qt draws them. A control's picture is a shared, immutable
// bitmap, so each one is converted once and then reused for every paint. On a
// screen of high pixel density a picture that has a double-size twin is
// drawn from the twin, at the same size in layout pixels but sharp.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <unordered_map>

#include "vcl/Graphics.h"

namespace qtui {

class PictureCache {
 public:
  // A null image for an empty or malformed picture. Its size in layout
  // pixels is deviceIndependentSize(): a twin's image is twice as large.
  const QImage& image(const vcl::TPicture& picture);

  // Twins are used from a device pixel ratio of 1.5 on; below it `twin` is
  // never called. Set before the first image is asked for.
  void useDoubleSize(double devicePixelRatio,
                     std::function<vcl::TPicture(const vcl::TPicture&)> twin);

 private:
  struct Entry {
    std::shared_ptr<const vcl::TBitmap> bitmap;  // keeps the key's address in use
    QImage image;
  };
  std::unordered_map<const vcl::TBitmap*, Entry> entries_;
  QImage none_;
  std::function<vcl::TPicture(const vcl::TPicture&)> twin_;
};

QImage toQImage(const vcl::TBitmap& bitmap);

}  // namespace qtui
