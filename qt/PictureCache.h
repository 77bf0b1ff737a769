// Pictures as Qt draws them. A control's picture is shared and immutable, so
// each one is made into a QImage once, when it is first painted, and reused
// for every paint after that. A picture made from JPEG data is decoded
// straight into the QImage. On a screen of high pixel density a picture that
// has a double-size twin is drawn from the twin, at the same size in layout
// pixels but sharp.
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
    std::shared_ptr<const void> picture;  // keeps the key's address in use
    QImage image;
  };
  std::unordered_map<const void*, Entry> entries_;
  QImage none_;
  std::function<vcl::TPicture(const vcl::TPicture&)> twin_;
};

QImage toQImage(const vcl::TBitmap& bitmap);
// The picture as a QImage: decoded from its JPEG data when it has any.
QImage toQImage(const vcl::TPicture& picture);

}  // namespace qtui
