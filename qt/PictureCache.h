// Pictures as Qt draws them. A control's picture is a shared, immutable
// bitmap, so each one is converted once and then reused for every paint.
#pragma once

#include <QImage>
#include <memory>
#include <unordered_map>

#include "vcl/Graphics.h"

namespace qtui {

class PictureCache {
 public:
  // A null image for an empty or malformed picture.
  const QImage& image(const vcl::TPicture& picture);

 private:
  struct Entry {
    std::shared_ptr<const vcl::TBitmap> bitmap;  // keeps the key's address in use
    QImage image;
  };
  std::unordered_map<const vcl::TBitmap*, Entry> entries_;
  QImage none_;
};

QImage toQImage(const vcl::TBitmap& bitmap);

}  // namespace qtui
