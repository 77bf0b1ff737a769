// Decoding of JPEG pictures into plain bitmaps, through libjpeg. A damaged or
// truncated picture is reported as an error; it never ends the program.
#pragma once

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

}  // namespace vcl
