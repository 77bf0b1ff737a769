#include "qt/PictureCache.h"

#include "qt/StartupTrace.h"
#include "vcl/Jpeg.h"

namespace qtui {
namespace {

// The program holds a few dozen pictures for its whole run; a cache that grows
// past this is being fed pictures made on the fly and starts over.
constexpr std::size_t MaxEntries = 512;
// From this device pixel ratio on a double-size picture is the sharper one.
constexpr double DoubleSizeFrom = 1.5;

}  // namespace

QImage toQImage(const vcl::TBitmap& bitmap) {
  const long long w = bitmap.Width, h = bitmap.Height;
  if (w <= 0 || h <= 0 || w > 1 << 15 || h > 1 << 15 ||
      static_cast<long long>(bitmap.Pixels.size()) < w * h)
    return {};
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const vcl::TColor* source = bitmap.Pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | source[x];
  }
  return image;
}

QImage toQImage(const vcl::TPicture& picture) {
  const std::span<const unsigned char> jpeg = picture.Jpeg();
  if (!jpeg.empty() && picture.Width() > 0 && picture.Height() > 0) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
    if (!image.isNull() && image.bytesPerLine() % 4 == 0 &&
        vcl::decodeJpegInto(jpeg, reinterpret_cast<std::uint32_t*>(image.bits()),
                            static_cast<int>(image.bytesPerLine() / 4)))
      return image;
  }
  const vcl::TBitmap* bitmap = picture.Bitmap();
  return bitmap ? toQImage(*bitmap) : QImage();
}

const QImage& PictureCache::image(const vcl::TPicture& picture) {
  if (picture.Empty()) return none_;
  if (auto it = entries_.find(picture.Id()); it != entries_.end()) return it->second.image;
  if (entries_.size() >= MaxEntries) entries_.clear();
  const startup::Span span(startup::Phase::Pictures);
  QImage image;
  if (twin_) {
    const vcl::TPicture twin = twin_(picture);
    // A twin that is not exactly twice the size would move what is drawn.
    if (twin.Width() == 2 * picture.Width() && twin.Height() == 2 * picture.Height()) {
      image = toQImage(twin);
      image.setDevicePixelRatio(2.0);
    }
  }
  if (image.isNull()) image = toQImage(picture);
  return entries_.emplace(picture.Id(), Entry{picture.Shared(), std::move(image)})
      .first->second.image;
}

void PictureCache::useDoubleSize(double devicePixelRatio,
                                 std::function<vcl::TPicture(const vcl::TPicture&)> twin) {
  twin_ = devicePixelRatio >= DoubleSizeFrom ? std::move(twin) : nullptr;
  entries_.clear();
}

}  // namespace qtui
