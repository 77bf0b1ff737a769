// libjpeg reports errors by calling error_exit, which by default ends the
// process. Ours longjmps back to the function that called libjpeg instead.
// Those functions hold nothing with a destructor across setjmp, and every
// buffer they touch comes from libjpeg's own pools or from the caller, so a
// jump leaks nothing and skips no C++ cleanup.
#include "vcl/Jpeg.h"

#include <jpeglib.h>

#include <bit>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <limits>

namespace vcl {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;  // first, so a j_common_ptr's err can be cast back
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings (level -1) mean damaged data and fail the decode; trace messages
// (level 0 and up) are dropped, as is all printing to stderr.
void failOnWarning(j_common_ptr cinfo, int msgLevel) {
  if (msgLevel < 0) jumpOnError(cinfo);
}

void printNothing(j_common_ptr /*cinfo*/) {}

// Beyond this libjpeg fails with an error rather than asking for more.
constexpr long MaxWorkingMemory = 64L * 1024 * 1024;

// Owns one decompression, from the bytes to the last scanline.
class Decompressor {
 public:
  Decompressor() {
    std::memset(&cinfo_, 0, sizeof cinfo_);
    std::memset(&errors_, 0, sizeof errors_);
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = jumpOnError;
    errors_.pub.emit_message = failOnWarning;
    errors_.pub.output_message = printNothing;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  bool readHeader(const unsigned char* data, unsigned long size) {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&cinfo_);
    cinfo_.mem->max_memory_to_use = MaxWorkingMemory;
    jpeg_mem_src(&cinfo_, data, size);
    jpeg_read_header(&cinfo_, TRUE);
    return true;
  }

  // Call only once the size from the header has been checked.
  bool start(J_COLOR_SPACE colours = JCS_RGB) {
    if (setjmp(errors_.jump)) return false;
    cinfo_.out_color_space = colours;
    jpeg_start_decompress(&cinfo_);
    started_ = true;
    return true;
  }

  // The size from the header, then, once started, the size of the output.
  int width() const {
    return static_cast<int>(started_ ? cinfo_.output_width : cinfo_.image_width);
  }
  int height() const {
    return static_cast<int>(started_ ? cinfo_.output_height : cinfo_.image_height);
  }

  // Reads every scanline into out, which holds width() × height() pixels.
  bool readPixels(TColor* out) {
    if (setjmp(errors_.jump)) return false;
    const JDIMENSION width = cinfo_.output_width;
    JSAMPARRAY row = (*cinfo_.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo_),
                                                 JPOOL_IMAGE, width * 3, 1);
    while (cinfo_.output_scanline < cinfo_.output_height) {
      TColor* line = out + static_cast<std::size_t>(cinfo_.output_scanline) * width;
      jpeg_read_scanlines(&cinfo_, row, 1);
      const JSAMPLE* p = row[0];
      for (JDIMENSION x = 0; x < width; ++x, p += 3) line[x] = rgb(p[0], p[1], p[2]);
    }
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

  // Reads every scanline straight into rows of 4-byte pixels, `rowBytes`
  // apart (after start() with a 4-byte colour space).
  bool readRows(unsigned char* out, std::size_t rowBytes) {
    if (setjmp(errors_.jump)) return false;
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW row = out + static_cast<std::size_t>(cinfo_.output_scanline) * rowBytes;
      jpeg_read_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

  std::string message() const { return errors_.message; }

 private:
  jpeg_decompress_struct cinfo_;
  ErrorManager errors_;
  bool started_ = false;
};

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Reads the header and checks the size; false with the reason otherwise.
bool openPicture(Decompressor& jpeg, std::span<const unsigned char> bytes, std::string* error) {
  if (bytes.empty()) {
    setError(error, "Empty JPEG data");
    return false;
  }
  if (bytes.size() > std::numeric_limits<unsigned long>::max()) {
    setError(error, "JPEG data too large");
    return false;
  }
  if (!jpeg.readHeader(bytes.data(), static_cast<unsigned long>(bytes.size()))) {
    setError(error, jpeg.message());
    return false;
  }
  if (jpeg.width() > MaxJpegSide || jpeg.height() > MaxJpegSide) {
    setError(error, "JPEG picture too large: " + std::to_string(jpeg.width()) + " x " +
                        std::to_string(jpeg.height()));
    return false;
  }
  return true;
}

}  // namespace

std::optional<JpegSize> readJpegSize(std::span<const unsigned char> bytes, std::string* error) {
  Decompressor jpeg;
  if (!openPicture(jpeg, bytes, error)) return std::nullopt;
  return JpegSize{jpeg.width(), jpeg.height()};
}

bool decodeJpegInto(std::span<const unsigned char> bytes, std::uint32_t* out, int pixelsPerRow,
                    std::string* error) {
  Decompressor jpeg;
  if (!openPicture(jpeg, bytes, error)) return false;
  // 0xFFRRGGBB in memory order: B, G, R, then 0xFF on a little-endian machine.
  const J_COLOR_SPACE colours =
      std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  if (pixelsPerRow < jpeg.width() || !jpeg.start(colours) ||
      !jpeg.readRows(reinterpret_cast<unsigned char*>(out),
                     static_cast<std::size_t>(pixelsPerRow) * sizeof(std::uint32_t))) {
    setError(error, pixelsPerRow < jpeg.width() ? "JPEG rows wider than the space for them"
                                                : jpeg.message());
    return false;
  }
  return true;
}

std::optional<TBitmap> decodeJpeg(std::span<const unsigned char> bytes, std::string* error) {
  Decompressor jpeg;
  if (!openPicture(jpeg, bytes, error)) return std::nullopt;
  if (!jpeg.start()) {
    setError(error, jpeg.message());
    return std::nullopt;
  }
  TBitmap bitmap;
  bitmap.Width = jpeg.width();
  bitmap.Height = jpeg.height();
  bitmap.Pixels.resize(static_cast<std::size_t>(bitmap.Width) * bitmap.Height);
  if (!jpeg.readPixels(bitmap.Pixels.data())) {
    setError(error, jpeg.message());
    return std::nullopt;
  }
  return bitmap;
}

}  // namespace vcl
