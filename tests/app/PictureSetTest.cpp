// The window's pictures: every one decodes, has its size, sits in its holder
// and looks as its role needs (green field, reversed bevel, blank cells); a
// picture that fails to decode leaves its control empty.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/EmbeddedAssets.h"
#include "app/Form1.h"
#include "app/PictureSet.h"

namespace {

using app::TForm1;
using vcl::TColor;
using vcl::TImage;

// Our pictures are saved at high quality with full colour resolution; a flat
// field comes back within a few levels of what was drawn.
constexpr int JpegTolerance = 6;

// Each of red, green and blue may differ by at most tolerance. With 6, (100,200,50) and
// (104,195,50) are near, but (100,200,50) and (107,200,50) are not.
bool near(TColor a, TColor b, int tolerance) {
  return std::abs(vcl::redOf(a) - vcl::redOf(b)) <= tolerance &&
         std::abs(vcl::greenOf(a) - vcl::greenOf(b)) <= tolerance &&
         std::abs(vcl::blueOf(a) - vcl::blueOf(b)) <= tolerance;
}

bool jpegNear(TColor a, TColor b) { return near(a, b, JpegTolerance); }

// The sum of the three channels, from 0 to 765; white is 765.
int brightness(TColor c) { return vcl::redOf(c) + vcl::greenOf(c) + vcl::blueOf(c); }

// control is a pointer to a TImage member of TForm1 and is applied with form.*control, so one
// table serves every form the tests build.
struct Holder {
  TImage TForm1::*control;
  const char* picture;
  int width;
  int height;
};

// There are 61 rows, and digit-blank is named six times (Image23 to Image28), which is why the
// library holds 56 distinct pictures.
const Holder holders[] = {
    {&TForm1::Image22, "digit-0", 54, 72},
    {&TForm1::Image11, "digit-1", 54, 72},
    {&TForm1::Image14, "digit-2", 54, 72},
    {&TForm1::Image15, "digit-3", 54, 72},
    {&TForm1::Image16, "digit-4", 54, 72},
    {&TForm1::Image17, "digit-5", 54, 72},
    {&TForm1::Image18, "digit-6", 54, 72},
    {&TForm1::Image19, "digit-7", 54, 72},
    {&TForm1::Image20, "digit-8", 54, 72},
    {&TForm1::Image21, "digit-9", 54, 72},
    {&TForm1::Image23, "digit-blank", 54, 72},
    {&TForm1::Image24, "digit-blank", 54, 72},
    {&TForm1::Image25, "digit-blank", 54, 72},
    {&TForm1::Image26, "digit-blank", 54, 72},
    {&TForm1::Image27, "digit-blank", 54, 72},
    {&TForm1::Image28, "digit-blank", 54, 72},
    {&TForm1::Image41, "key-0", 73, 65},
    {&TForm1::Image44, "key-1", 73, 65},
    {&TForm1::Image45, "key-2", 73, 65},
    {&TForm1::Image46, "key-3", 73, 65},
    {&TForm1::Image47, "key-4", 73, 65},
    {&TForm1::Image48, "key-5", 73, 65},
    {&TForm1::Image49, "key-6", 73, 65},
    {&TForm1::Image50, "key-7", 73, 65},
    {&TForm1::Image51, "key-8", 73, 65},
    {&TForm1::Image52, "key-9", 73, 65},
    {&TForm1::Image62, "key-c", 154, 65},
    {&TForm1::Image42, "key-0-pressed", 73, 65},
    {&TForm1::Image53, "key-1-pressed", 73, 65},
    {&TForm1::Image54, "key-2-pressed", 73, 65},
    {&TForm1::Image55, "key-3-pressed", 73, 65},
    {&TForm1::Image56, "key-4-pressed", 73, 65},
    {&TForm1::Image57, "key-5-pressed", 73, 65},
    {&TForm1::Image58, "key-6-pressed", 73, 65},
    {&TForm1::Image59, "key-7-pressed", 73, 65},
    {&TForm1::Image60, "key-8-pressed", 73, 65},
    {&TForm1::Image61, "key-9-pressed", 73, 65},
    {&TForm1::Image63, "key-c-pressed", 154, 65},
    {&TForm1::Image64, "keypad-cover", 233, 281},
    {&TForm1::Image3, "wrong-mouse", 100, 100},
    {&TForm1::Image4, "reward-00-flower", 100, 100},
    {&TForm1::Image5, "reward-01-tomato", 100, 100},
    {&TForm1::Image6, "reward-02-orange", 100, 100},
    {&TForm1::Image7, "reward-03-apple", 100, 100},
    {&TForm1::Image8, "reward-04-peach", 100, 100},
    {&TForm1::Image9, "reward-05-grapes", 100, 100},
    {&TForm1::Image10, "reward-06-chestnut", 100, 100},
    {&TForm1::Image39, "reward-07-girl", 100, 100},
    {&TForm1::Image29, "reward-08-rabbit", 100, 100},
    {&TForm1::Image30, "reward-09-bear", 100, 100},
    {&TForm1::Image31, "reward-10-giraffe", 100, 100},
    {&TForm1::Image32, "reward-11-mushrooms", 100, 100},
    {&TForm1::Image33, "reward-12-crab", 100, 100},
    {&TForm1::Image34, "reward-13-horse", 100, 100},
    {&TForm1::Image35, "reward-14-cow", 100, 100},
    {&TForm1::Image36, "reward-15-lion", 100, 100},
    {&TForm1::Image37, "reward-16-chick", 100, 100},
    {&TForm1::Image38, "reward-17-monkey", 100, 100},
    {&TForm1::Image40, "reward-18-boy", 100, 100},
    {&TForm1::Image12, "mark-first-try", 9, 9},
    {&TForm1::Image13, "mark-missed", 9, 9},
};

// at throws for a name the library lacks, so a misspelt name fails the test instead of yielding an
// empty picture.
const vcl::TPicture& picture(const char* name) { return app::builtInPictures().pictures.at(name); }

TEST(PictureSet, EveryPictureDecodesHasItsSizeAndSitsInItsHolder) {
  const app::PictureLibrary& library = app::builtInPictures();
  EXPECT_TRUE(library.failures.empty());
  EXPECT_EQ(library.pictures.size(), 56u);  // 61 pictures: the 5 digit cells share the blank
  TForm1 form;
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.picture);
    // This reaches the holder's control on this form through the member pointer.
    const vcl::TPicture& shown = (form.*h.control).Picture();
    ASSERT_FALSE(shown.Empty());
    EXPECT_EQ(shown, picture(h.picture));
    EXPECT_EQ(shown.Width(), h.width);
    EXPECT_EQ(shown.Height(), h.height);
    // Read from its header at first; the pixels come when asked for.
    ASSERT_NE(shown.Bitmap(), nullptr);
    EXPECT_EQ(shown.Bitmap()->Width, h.width);
    // There is one pixel per point: 73 × 65 = 4745 for a key and 54 × 72 = 3888 for a digit cell.
    EXPECT_EQ(shown.Bitmap()->Pixels.size(), static_cast<std::size_t>(h.width * h.height));
  }
  // A row added to or dropped from the table changes this count.
  EXPECT_EQ(std::size(holders), 61u);
}

TEST(PictureSet, EveryPictureHasATwinOfTwiceItsSizeThatShowsTheSame) {
  TForm1 form;
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.picture);
    const vcl::TPicture& picture = (form.*h.control).Picture();
    const vcl::TPicture twin = app::doubleSizeTwin(picture);
    ASSERT_FALSE(twin.Empty());
    EXPECT_EQ(twin.Width(), 2 * h.width);
    EXPECT_EQ(twin.Height(), 2 * h.height);
    // The same drawing: the twin shrunk by averaging each 2 × 2 block is
    // the picture, but for the finer edges of its strokes.
    const vcl::TBitmap& one = *picture.Bitmap();
    const vcl::TBitmap& two = *twin.Bitmap();
    long long difference = 0;
    // For every picture pixel and each channel (shifts 0, 8 and 16 pick the three low bytes), the
    // twin's 2 × 2 block is averaged with integer division. The absolute gap to the picture's
    // channel is then added up.
    for (int y = 0; y < one.Height; ++y)
      for (int x = 0; x < one.Width; ++x)
        for (int shift : {0, 8, 16}) {
          int sum = 0;
          for (auto [dx, dy] : {std::pair(0, 0), {1, 0}, {0, 1}, {1, 1}})
            sum += (two.pixel(2 * x + dx, 2 * y + dy) >> shift) & 0xFF;
          difference += std::abs(sum / 4 - static_cast<int>((one.pixel(x, y) >> shift) & 0xFF));
        }
    // The mean gap per channel sample must stay under 6. A 100 × 100 picture has 30000 samples, so
    // its total must be below 180000.
    EXPECT_LT(difference / (3.0 * one.Width * one.Height), 6.0);
  }
  // An empty picture gives an empty twin.
  EXPECT_TRUE(app::doubleSizeTwin(vcl::TPicture()).Empty());
}

TEST(PictureSet, DigitCellsStartBlankAndDisplayPlacesEmpty) {
  TForm1 form;
  for (const TImage* cell :
       {&form.Image24, &form.Image25, &form.Image26, &form.Image27, &form.Image28}) {
    // All five cells show the same picture as Image23 and are visible, not hidden.
    EXPECT_EQ(cell->Picture(), form.Image23.Picture()) << cell->Name();
    EXPECT_TRUE(cell->Visible()) << cell->Name();
  }
  // Image1, Image2 and Image43 have no picture at all.
  for (const TImage* empty : {&form.Image1, &form.Image2, &form.Image43}) {
    EXPECT_TRUE(empty->Picture().Empty()) << empty->Name();
  }
  // Decoded once for the whole program, not once per window.
  TForm1 second;
  EXPECT_EQ(second.Image23.Picture(), form.Image23.Picture());
}

TEST(PictureSet, BlankGlyphAndEveryFieldAreWindowGreen) {
  const vcl::TBitmap& blank = *picture("digit-blank").Bitmap();
  // ASSERT stops at the first pixel off green instead of reporting each of the 3888.
  for (TColor c : blank.Pixels) ASSERT_PRED2(jpegNear, c, vcl::clGreen);
  // The corners of every drawing on green: glyphs, feedback pictures, marks.
  for (const Holder& h : holders) {
    const std::string name = h.picture;
    // This also skips keypad-cover, whose name starts with key.
    if (name.starts_with("key")) continue;  // a key's corner is its bevel
    SCOPED_TRACE(name);
    const vcl::TBitmap& b = *picture(h.picture).Bitmap();
    // Only the top-left, top-right and bottom-left corners are sampled.
    for (auto [x, y] : {std::pair{0, 0}, {b.Width - 1, 0}, {0, b.Height - 1}}) {
      EXPECT_PRED2(jpegNear, b.pixel(x, y), vcl::clGreen);
    }
  }
  // A digit shows white on that green.
  const vcl::TBitmap& one = *picture("digit-1").Bitmap();
  // (27, 36) is the centre of a 54 × 72 cell.
  EXPECT_PRED2(jpegNear, one.pixel(27, 36), vcl::clWhite);
}

TEST(PictureSet, PressedTwinReversesTheBevelOfItsKey) {
  // These are the lit and shaded bevel colours, allowed 12 per channel, twice the JPEG tolerance.
  const TColor light = vcl::rgb(80, 255, 80);
  const TColor dark = vcl::rgb(0, 65, 0);
  constexpr int bevelTolerance = 12;
  for (const char* key : {"key-0", "key-1", "key-2", "key-3", "key-4", "key-5", "key-6", "key-7",
                          "key-8", "key-9", "key-c"}) {
    SCOPED_TRACE(key);
    const vcl::TBitmap& up = *picture(key).Bitmap();
    const vcl::TBitmap& down = *picture((std::string(key) + "-pressed").c_str()).Bitmap();
    ASSERT_NE(up.Pixels, down.Pixels);
    // The last column of the C key is cut off on screen; measure in what shows.
    const int right = (up.Width == 154 ? 153 : up.Width) - 2;
    const int bottom = up.Height - 2;
    const int midX = right / 2;
    const int midY = bottom / 2;
    // The samples sit half-way along each edge. For a digit key these are (35, 1) top, (1, 31)
    // left, (35, 63) bottom and (71, 31) right. A raised key is light top-left and dark
    // bottom-right, and its pressed twin the reverse.
    const std::pair<int, int> topLeft[] = {{midX, 1}, {1, midY}};
    const std::pair<int, int> bottomRight[] = {{midX, bottom}, {right, midY}};
    for (auto [x, y] : topLeft) {
      EXPECT_TRUE(near(up.pixel(x, y), light, bevelTolerance)) << x << "," << y;
      EXPECT_TRUE(near(down.pixel(x, y), dark, bevelTolerance)) << x << "," << y;
    }
    for (auto [x, y] : bottomRight) {
      EXPECT_TRUE(near(up.pixel(x, y), dark, bevelTolerance)) << x << "," << y;
      EXPECT_TRUE(near(down.pixel(x, y), light, bevelTolerance)) << x << "," << y;
    }
  }
}

TEST(PictureSet, KeypadCoverHasRaisedKeysWithDullLabels) {
  const vcl::TBitmap& cover = *picture("keypad-cover").Bitmap();
  const vcl::TBitmap& key7 = *picture("key-7").Bitmap();
  // Same raised key at the key 7's place; nothing white anywhere.
  EXPECT_TRUE(near(cover.pixel(36, 1), key7.pixel(36, 1), 12));
  EXPECT_TRUE(near(cover.pixel(36, 63), key7.pixel(36, 63), 12));
  int brightest = 0;
  for (TColor c : cover.Pixels) brightest = std::max(brightest, brightness(c));
  int keyBrightest = 0;
  for (TColor c : key7.Pixels) keyBrightest = std::max(keyBrightest, brightness(c));
  // Key 7 has a pixel brighter than 705 in sum, while no pixel of the cover reaches 600.
  EXPECT_GT(keyBrightest, 3 * 235);
  EXPECT_LT(brightest, 3 * 200);
}

TEST(PictureSet, PictureThatFailsToDecodeLeavesItsControlEmpty) {
  // This is a copy of the embedded list in which only the crab's bytes change.
  std::vector<app::EmbeddedAsset> assets(app::embeddedAssets().begin(),
                                         app::embeddedAssets().end());
  std::vector<unsigned char> damaged;
  for (app::EmbeddedAsset& asset : assets) {
    if (std::string(asset.name) == "reward-12-crab") {
      // Only the first half of the crab's bytes is kept, so its header can still be read while
      // full decoding fails.
      damaged.assign(asset.bytes.begin(), asset.bytes.begin() + asset.bytes.size() / 2);
      asset.bytes = damaged;
    }
  }
  const app::PictureLibrary library = app::decodePictures(assets);
  // There must be exactly one failure, and it must name the picture followed by ": ".
  ASSERT_EQ(library.failures.size(), 1u);
  EXPECT_TRUE(library.failures[0].starts_with("reward-12-crab: ")) << library.failures[0];

  TForm1 form;
  // Image33 holds the crab and stays empty, while its neighbour Image32 (mushrooms) and the digit
  // cell Image24 still receive their pictures.
  app::putPicturesInPlace(form, library);
  EXPECT_TRUE(form.Image33.Picture().Empty());
  EXPECT_FALSE(form.Image32.Picture().Empty());
  EXPECT_FALSE(form.Image24.Picture().Empty());

  // Read from the headers alone, the damaged picture keeps its size and has
  // no pixels once decoding it fails.
  const app::PictureLibrary headers = app::pictureLibrary(assets);
  EXPECT_TRUE(headers.failures.empty());
  const vcl::TPicture& crab = headers.pictures.at("reward-12-crab");
  EXPECT_EQ(crab.Width(), 100);
  ASSERT_NE(crab.Bitmap(), nullptr);
  EXPECT_TRUE(crab.Bitmap()->Pixels.empty());
  EXPECT_EQ(headers.pictures.at("reward-11-mushrooms").Bitmap()->Pixels.size(), 100u * 100u);
}

TEST(PictureSet, DecodingAllPicturesTakesMilliseconds) {
  const auto start = std::chrono::steady_clock::now();
  // This times a fresh decode of every embedded picture, not the shared library that
  // builtInPictures returns.
  const app::PictureLibrary library = app::decodePictures(app::embeddedAssets());
  const auto took = std::chrono::steady_clock::now() - start;
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  std::cout << "decoded " << library.pictures.size() << " pictures in " << ms << " ms\n";
  // RecordProperty adds the time to gtest's XML report as decode_ms.
  RecordProperty("decode_ms", std::to_string(ms));
  EXPECT_LT(ms, 1000.0);  // only a gross slip (decoding per control, say) fails this
}

}  // namespace
