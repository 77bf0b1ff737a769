// The browser's side of the JPEG seam: the page loads and decodes the
// pictures itself, so the program only reads a picture's size, from the
// frame header at the start of its data. Decoding here always fails.
#include <cstddef>

#include "vcl/Jpeg.h"

namespace vcl {
namespace {

void setError(std::string* error, const char* text) {
  if (error) *error = text;
}

// A frame header (SOFn): C0–C3, C5–C7, C9–CB, CD–CF.
bool isFrameHeader(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<JpegSize> readJpegSize(std::span<const unsigned char> bytes, std::string* error) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    setError(error, "Not a JPEG file: starts with no start-of-image marker");
    return std::nullopt;
  }
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) break;
    const unsigned char marker = bytes[at + 1];
    const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length < 2) break;
    if (isFrameHeader(marker)) {
      // The whole frame header must be there: a cut one is a damaged picture.
      if (at + 2 + length > bytes.size() || length < 8) break;
      const int height = bytes[at + 5] << 8 | bytes[at + 6];
      const int width = bytes[at + 7] << 8 | bytes[at + 8];
      if (width <= 0 || height <= 0 || width > MaxJpegSide || height > MaxJpegSide) {
        setError(error, "JPEG picture of no accepted size");
        return std::nullopt;
      }
      return JpegSize{width, height};
    }
    at += 2 + length;
  }
  setError(error, "JPEG data without a frame header");
  return std::nullopt;
}

std::optional<TBitmap> decodeJpeg(std::span<const unsigned char>, std::string* error) {
  setError(error, "the page decodes pictures itself");
  return std::nullopt;
}

bool decodeJpegInto(std::span<const unsigned char>, std::uint32_t*, int, std::string* error) {
  setError(error, "the page decodes pictures itself");
  return false;
}

}  // namespace vcl
