/*
 * Rounded 64-bit scaling for font sizes, pictures decoded once on first use, and font setters that
 * run OnChange only on a real change.
 */
#include "vcl/Graphics.h"

#include <climits>

namespace vcl {

int mulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long d = denominator;
  // Moving the sign onto the product leaves a positive divisor, so rounding looks only at the
  // product's sign: mulDiv(-5, 1, 2) gives −3.
  if (d < 0) {
    product = -product;
    d = -d;
  }
  long long q = product >= 0 ? (product + d / 2) / d : -((-product + d / 2) / d);
  if (q > INT_MAX) return INT_MAX;
  if (q < INT_MIN) return INT_MIN;
  return static_cast<int>(q);
}

TPicture::TPicture(std::shared_ptr<const TBitmap> bitmap) {
  if (!bitmap) return;
  auto data = std::make_shared<Data>();
  data->width = bitmap->Width;
  data->height = bitmap->Height;
  data->bitmap = std::move(bitmap);
  data_ = std::move(data);
}

TPicture::TPicture(Source source) {
  auto data = std::make_shared<Data>();
  data->width = source.width;
  data->height = source.height;
  data->jpeg = source.jpeg;
  data->decode = std::move(source.decode);
  data_ = std::move(data);
}

const TBitmap* TPicture::Bitmap() const {
  if (!data_) return nullptr;
  if (!data_->bitmap) {
    // The bitmap is stored in the data that every copy shares, so decoding runs once; a picture
    // with no decoder gets an empty bitmap.
    data_->bitmap = std::make_shared<const TBitmap>(data_->decode ? data_->decode() : TBitmap());
  }
  return data_->bitmap.get();
}

int TFont::Size() const {
  // Negating in long long keeps INT_MIN from overflowing; a height of −16 at 96 ppi gives 12
  // points.
  long long h = height_ < 0 ? -static_cast<long long>(height_) : height_;
  if (h > INT_MAX) h = INT_MAX;
  return mulDiv(static_cast<int>(h), 72, pixelsPerInch_);
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  changed();
}

void TFont::SetHeight(int pixels) {
  if (pixels == height_) return;
  height_ = pixels;
  changed();
}

void TFont::SetSize(int points) { SetHeight(-mulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  changed();
}

}  // namespace vcl
