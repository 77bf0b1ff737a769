// The browser's side of the JPEG seam: the size of a picture read from its
// frame header alone (all the browser build carries of a picture), for
// pictures baseline and progressive, colour and grey, whole or cut right
// after the frame header; anything else is refused, and nothing decodes.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vcl/Jpeg.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes encode(int width, int height, int components, bool progressive) {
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
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(static_cast<std::size_t>(width * components), 0x80);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// The data up to the end of the frame header, as the browser build embeds it.
Bytes headerOnly(const Bytes& jpeg) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    const unsigned char marker = jpeg[at + 1];
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    at += 2 + length;
    if (frame) return Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return {};
}

TEST(JpegInBrowserTest, ReadsTheSizeFromTheFrameHeader) {
  struct Case {
    int width, height, components;
    bool progressive;
  };
  for (const Case& c : {Case{55, 73, 3, false}, Case{146, 130, 3, true}, Case{9, 9, 1, false},
                        Case{1, 4096, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Bytes whole = encode(c.width, c.height, c.components, c.progressive);
    for (const Bytes& bytes : {whole, headerOnly(whole)}) {
      const auto size = vcl::readJpegSize(bytes);
      ASSERT_TRUE(size);
      EXPECT_EQ(size->width, c.width);
      EXPECT_EQ(size->height, c.height);
    }
    std::string error;
    EXPECT_FALSE(vcl::decodeJpeg(whole, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(JpegInBrowserTest, RefusesWhatIsNoPictureOfAnAcceptedSize) {
  const Bytes good = encode(20, 10, 3, false);
  const Bytes header = headerOnly(good);
  std::vector<Bytes> bad = {{}, {0xFF}, {0xFF, 0xD8}, {'G', 'I', 'F', '8', '9', 'a'}};
  // Cut anywhere before the frame header ends.
  for (std::size_t cut = 0; cut + 1 < header.size(); cut += 3)
    bad.emplace_back(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(cut));
  // A width of 0, and one past the largest side accepted: the frame header
  // (3 components) is the last 19 bytes, its width at 7 and 8.
  for (int width : {0, vcl::MaxJpegSide + 1}) {
    Bytes spoilt = header;
    const std::size_t frame = spoilt.size() - 19;
    ASSERT_EQ(spoilt[frame + 1], 0xC0);
    spoilt[frame + 7] = static_cast<unsigned char>(width >> 8);
    spoilt[frame + 8] = static_cast<unsigned char>(width & 0xFF);
    bad.push_back(spoilt);
  }
  for (const Bytes& bytes : bad) {
    std::string error;
    EXPECT_FALSE(vcl::readJpegSize(bytes, &error)) << bytes.size() << " bytes";
  }
}

TEST(JpegInBrowserTest, EveryPictureOfTheWindowHasATwinOfTwiceItsSize) {
  const char* source = std::getenv("DRIMO_SOURCE_DIR");
  ASSERT_TRUE(source);
  int pairs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(source) + "/assets")) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("@2x.jpg") || !name.ends_with(".jpg")) continue;
    auto read = [](const std::filesystem::path& path) {
      std::ifstream file(path, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(file), {});
    };
    const auto one = vcl::readJpegSize(headerOnly(read(entry.path())));
    std::filesystem::path twinPath = entry.path();
    twinPath.replace_filename(name.substr(0, name.size() - 4) + "@2x.jpg");
    const auto two = vcl::readJpegSize(headerOnly(read(twinPath)));
    ASSERT_TRUE(one && two) << name;
    EXPECT_EQ(two->width, 2 * one->width) << name;
    EXPECT_EQ(two->height, 2 * one->height) << name;
    ++pairs;
  }
  EXPECT_GT(pairs, 50);
}

}  // namespace
