// Colours, fonts and pictures: the plain values that controls and canvases carry.
// Nothing here knows how a picture is decoded or how a font is rendered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vcl {

// 0xRRGGBB.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clYellow = 0xFFFF00;

constexpr int redOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int greenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr TColor rgb(int r, int g, int b) {
  return (static_cast<TColor>(r & 0xFF) << 16) | (static_cast<TColor>(g & 0xFF) << 8) |
         static_cast<TColor>(b & 0xFF);
}

// A decoded picture: rows of 0xRRGGBB pixels, top row first.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;

  TColor pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A picture as a control holds it: immutable and shared, so assigning one
// control's picture to another copies a pointer, never the pixels. A picture
// made from JPEG data knows its size at once and is decoded only when its
// pixels are first asked for; a window may decode the JPEG straight into its
// own pixel format instead and never ask.
class TPicture {
 public:
  // A picture decoded on first use: its size from the JPEG header, the JPEG
  // data (which must outlive every copy of the picture) and the decoding,
  // which gives an empty bitmap for data that does not decode.
  struct Source {
    int width = 0;
    int height = 0;
    std::span<const unsigned char> jpeg;
    std::function<TBitmap()> decode;
  };

  TPicture() = default;
  explicit TPicture(std::shared_ptr<const TBitmap> bitmap);
  explicit TPicture(Source source);

  bool Empty() const { return data_ == nullptr; }
  int Width() const { return data_ ? data_->width : 0; }
  int Height() const { return data_ ? data_->height : 0; }
  // The pixels, decoded now if they have not been yet.
  const TBitmap* Bitmap() const;
  // The JPEG data of a picture decoded on first use; empty for any other.
  std::span<const unsigned char> Jpeg() const {
    return data_ ? data_->jpeg : std::span<const unsigned char>();
  }
  // Shares the picture's data, for whoever keys a cache by Id().
  std::shared_ptr<const void> Shared() const { return data_; }
  const void* Id() const { return data_.get(); }

  bool operator==(const TPicture& other) const { return data_ == other.data_; }

 private:
  struct Data {
    int width = 0;
    int height = 0;
    std::span<const unsigned char> jpeg;
    std::function<TBitmap()> decode;
    mutable std::shared_ptr<const TBitmap> bitmap;
  };
  std::shared_ptr<const Data> data_;
};

// A font as the logic sees it. Height is in pixels of the surface the font
// draws on; a positive height measures the character cell, a negative one the
// character itself (as a size in points sets it). Size converts with the
// surface's resolution: 96 pixels per inch on the window, the printer's own
// vertical resolution on a printed page.
class TFont {
 public:
  static constexpr int ScreenPixelsPerInch = 96;

  const std::string& Name() const { return name_; }
  int Height() const { return height_; }
  TColor Color() const { return color_; }
  int PixelsPerInch() const { return pixelsPerInch_; }

  // Points, rounded to the nearest whole number.
  int Size() const;

  void SetName(const std::string& name);
  void SetHeight(int pixels);
  void SetSize(int points);
  void SetColor(TColor color);
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi > 0 ? ppi : ScreenPixelsPerInch; }

  // Runs after every change; the owning control uses it to note that it
  // needs repainting.
  std::function<void()> OnChange;

  bool operator==(const TFont& other) const {
    return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
           pixelsPerInch_ == other.pixelsPerInch_;
  }

 private:
  void changed() {
    if (OnChange) OnChange();
  }

  std::string name_;
  int height_ = 12;
  TColor color_ = clBlack;
  int pixelsPerInch_ = ScreenPixelsPerInch;
};

// Multiplies and divides in 64 bits and rounds half away from zero; the
// result is clamped to the 32-bit range.
int mulDiv(int number, int numerator, int denominator);

}  // namespace vcl
