// Pictures as Qt draws them. A control's picture is shared and immutable, so
// each one is made into a QImage once, when it is first painted, and reused
// for every paint after that. A picture made from JPEG data is decoded
// straight into the QImage.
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
    std::shared_ptr<const void> picture;  // keeps the key's address in use
    QImage image;
  };
  std::unordered_map<const void*, Entry> entries_;
  QImage none_;
};

QImage toQImage(const vcl::TBitmap& bitmap);
// The picture as a QImage: decoded from its JPEG data when it has any.
QImage toQImage(const vcl::TPicture& picture);

}  // namespace qtui
