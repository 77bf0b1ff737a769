// The JPEG decoder: good pictures decode to their size and colours, into a
// bitmap or straight into screen rows alike; damaged, truncated or foreign
// bytes give an error and leave the program running.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vcl/Jpeg.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Encodes width × height pixels given as 0xRRGGBB (or grey levels when
// components is 1) at full chroma resolution.
Bytes encode(int width, int height, const std::vector<vcl::TColor>& pixels, int components = 3,
             bool progressive = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < width; ++x) {
      const vcl::TColor c = pixels[cinfo.next_scanline * width + x];
      if (components == 3) {
        row[3 * x] = static_cast<JSAMPLE>(vcl::redOf(c));
        row[3 * x + 1] = static_cast<JSAMPLE>(vcl::greenOf(c));
        row[3 * x + 2] = static_cast<JSAMPLE>(vcl::blueOf(c));
      } else {
        row[x] = static_cast<JSAMPLE>(c & 0xFF);
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// 37 × 21: red left half, window green right half (sizes that are not
// multiples of the 8-pixel block on purpose).
constexpr int W = 37;
constexpr int H = 21;
std::vector<vcl::TColor> twoHalves() {
  std::vector<vcl::TColor> pixels(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) pixels[y * W + x] = x < W / 2 ? 0xFF0000 : vcl::clGreen;
  return pixels;
}

bool near(vcl::TColor a, vcl::TColor b) {
  constexpr int tolerance = 8;
  return std::abs(vcl::redOf(a) - vcl::redOf(b)) <= tolerance &&
         std::abs(vcl::greenOf(a) - vcl::greenOf(b)) <= tolerance &&
         std::abs(vcl::blueOf(a) - vcl::blueOf(b)) <= tolerance;
}

TEST(Jpeg, GoodPicturesDecodeToTheirSizeAndColours) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const Bytes bytes = encode(W, H, twoHalves(), 3, progressive);
    std::string error;
    const auto bitmap = vcl::decodeJpeg(bytes, &error);
    ASSERT_TRUE(bitmap) << error;
    EXPECT_EQ(bitmap->Width, W);
    EXPECT_EQ(bitmap->Height, H);
    ASSERT_EQ(bitmap->Pixels.size(), static_cast<std::size_t>(W * H));
    EXPECT_PRED2(near, bitmap->pixel(2, 2), 0xFF0000u);
    EXPECT_PRED2(near, bitmap->pixel(W - 1, H - 1), vcl::clGreen);
  }
}

TEST(Jpeg, GreyPictureDecodesToGreyPixels) {
  const Bytes bytes = encode(W, H, std::vector<vcl::TColor>(W * H, 0x60), 1);
  const auto bitmap = vcl::decodeJpeg(bytes);
  ASSERT_TRUE(bitmap);
  EXPECT_PRED2(near, bitmap->pixel(W / 2, H / 2), 0x606060u);
}

// Screen rows hold 0xFFRRGGBB, the bitmap's pixels with an opaque top byte,
// whatever the picture's kind; a row may be longer than the picture.
TEST(Jpeg, ScreenRowsHoldTheBitmapsPixels) {
  std::vector<vcl::TColor> gradient(W * H);
  for (int i = 0; i < W * H; ++i) gradient[i] = vcl::rgb(i * 7, 255 - i, i * 13);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"baseline", encode(W, H, gradient)},
      {"progressive", encode(W, H, gradient, 3, true)},
      {"grey", encode(W, H, gradient, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto size = vcl::readJpegSize(c.bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, W);
    EXPECT_EQ(size->height, H);
    const auto bitmap = vcl::decodeJpeg(c.bytes);
    ASSERT_TRUE(bitmap);
    constexpr int Stride = W + 3;
    std::vector<std::uint32_t> rows(Stride * H, 0x12345678);
    std::string error;
    ASSERT_TRUE(vcl::decodeJpegInto(c.bytes, rows.data(), Stride, &error)) << error;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(rows[y * Stride + x], 0xFF000000u | bitmap->pixel(x, y)) << x << "," << y;
      EXPECT_EQ(rows[y * Stride + W], 0x12345678u);  // the rest of the row is left alone
    }
  }
}

TEST(Jpeg, DamagedBytesGiveAnError) {
  const Bytes good = encode(W, H, twoHalves());
  // Offset of the start-of-frame marker, whose height field we spoil.
  std::size_t sof = 0;
  while (sof + 1 < good.size() && !(good[sof] == 0xFF && good[sof + 1] == 0xC0)) ++sof;
  ASSERT_LT(sof + 8, good.size());
  // The frame header holds the height at +5 and the width at +7, big-endian.
  Bytes zeroHeight = good;
  zeroHeight[sof + 5] = zeroHeight[sof + 6] = 0;
  Bytes huge = good;  // claims 65535 × 65535
  huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = 0xFF;
  Bytes markerInData = good;  // a restart marker where none belongs
  markerInData.insert(markerInData.end() - 40, {0xFF, 0xD3});

  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"start marker only", Bytes{0xFF, 0xD8}},
      {"zero height", zeroHeight},
      {"claims 65535 x 65535", huge},
      {"stray marker in the data", markerInData},
      {"half the file", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"end marker cut off", Bytes(good.begin(), good.end() - 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(vcl::decodeJpeg(c.bytes, &error));
    EXPECT_FALSE(error.empty());
    std::vector<std::uint32_t> rows(W * H);
    error.clear();
    EXPECT_FALSE(vcl::decodeJpegInto(c.bytes, rows.data(), W, &error));
    EXPECT_FALSE(error.empty());
  }
}

// Every cut of a good file fails cleanly, and no single spoilt byte ends or
// crashes the program (whether it decodes depends on where it lands).
TEST(Jpeg, EveryTruncationFailsAndNoSpoiltByteCrashes) {
  const Bytes good = encode(W, H, twoHalves());
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(vcl::decodeJpeg(std::span(good.data(), size))) << "cut at " << size;
    std::vector<std::uint32_t> rows(W * H);
    EXPECT_FALSE(vcl::decodeJpegInto(std::span(good.data(), size), rows.data(), W))
        << "cut at " << size;
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    const int flipped = good[at] ^ 0x5A;
    for (int value : {0x00, 0xFF, flipped}) {
      Bytes spoilt = good;
      spoilt[at] = static_cast<unsigned char>(value);
      std::string error;
      if (const auto bitmap = vcl::decodeJpeg(spoilt, &error)) {
        EXPECT_EQ(bitmap->Pixels.size(), static_cast<std::size_t>(bitmap->Width) * bitmap->Height);
      }
    }
  }
}

}  // namespace
