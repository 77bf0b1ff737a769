// Decoding of JPEG pictures into plain bitmaps, through libjpeg. A damaged or
// truncated picture is reported as an error; it never ends the program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vcl/Graphics.h"

namespace vcl {

// The largest picture accepted, in pixels per side; a damaged header must not
// make us allocate gigabytes.
inline constexpr int MaxJpegSide = 4096;

// Decodes a JPEG picture (colour or grey) into 0xRRGGBB pixels. On failure
// returns nothing and, if error is given, puts the reason there. Anything
// libjpeg would only warn about (corrupt data, a missing end) counts as a
// failure: a picture that decodes with a warning is not the picture we made.
std::optional<TBitmap> decodeJpeg(std::span<const unsigned char> bytes,
                                  std::string* error = nullptr);

// Reads only the header: the picture's width and height, or nothing (and the
// reason) for data that is not a JPEG picture of an accepted size.
struct JpegSize {
  int width;
  int height;
};
std::optional<JpegSize> readJpegSize(std::span<const unsigned char> bytes,
                                     std::string* error = nullptr);

// Decodes a JPEG picture straight into rows of 32-bit 0xFFRRGGBB pixels, the
// layout of a 32-bit screen, `pixelsPerRow` apart, into `out`, which holds
// the rows of the size readJpegSize gives. Fails as decodeJpeg does.
bool decodeJpegInto(std::span<const unsigned char> bytes, std::uint32_t* out, int pixelsPerRow,
                    std::string* error = nullptr);

}  // namespace vcl
