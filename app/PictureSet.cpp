// Which picture goes into which control. Every control that shows the same
// picture shares one decoded bitmap: the five digit cells and the blank
// glyph's holder hold the very same picture.
#include "app/PictureSet.h"

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/Form1.h"
#include "vcl/Jpeg.h"

namespace app {
namespace {

struct Placement {
  const char* picture;
  std::initializer_list<TImage TForm1::*> controls;
};

const Placement placements[] = {
    {"digit-0", {&TForm1::Image22}},
    {"digit-1", {&TForm1::Image11}},
    {"digit-2", {&TForm1::Image14}},
    {"digit-3", {&TForm1::Image15}},
    {"digit-4", {&TForm1::Image16}},
    {"digit-5", {&TForm1::Image17}},
    {"digit-6", {&TForm1::Image18}},
    {"digit-7", {&TForm1::Image19}},
    {"digit-8", {&TForm1::Image20}},
    {"digit-9", {&TForm1::Image21}},
    {"digit-blank",
     {&TForm1::Image23, &TForm1::Image24, &TForm1::Image25, &TForm1::Image26, &TForm1::Image27,
      &TForm1::Image28}},
    {"key-0", {&TForm1::Image41}},
    {"key-1", {&TForm1::Image44}},
    {"key-2", {&TForm1::Image45}},
    {"key-3", {&TForm1::Image46}},
    {"key-4", {&TForm1::Image47}},
    {"key-5", {&TForm1::Image48}},
    {"key-6", {&TForm1::Image49}},
    {"key-7", {&TForm1::Image50}},
    {"key-8", {&TForm1::Image51}},
    {"key-9", {&TForm1::Image52}},
    {"key-c", {&TForm1::Image62}},
    {"key-0-pressed", {&TForm1::Image42}},
    {"key-1-pressed", {&TForm1::Image53}},
    {"key-2-pressed", {&TForm1::Image54}},
    {"key-3-pressed", {&TForm1::Image55}},
    {"key-4-pressed", {&TForm1::Image56}},
    {"key-5-pressed", {&TForm1::Image57}},
    {"key-6-pressed", {&TForm1::Image58}},
    {"key-7-pressed", {&TForm1::Image59}},
    {"key-8-pressed", {&TForm1::Image60}},
    {"key-9-pressed", {&TForm1::Image61}},
    {"key-c-pressed", {&TForm1::Image63}},
    {"keypad-cover", {&TForm1::Image64}},
    {"wrong-mouse", {&TForm1::Image3}},
    // The rewards in the order the answer check numbers them.
    {"reward-00-flower", {&TForm1::Image4}},
    {"reward-01-tomato", {&TForm1::Image5}},
    {"reward-02-orange", {&TForm1::Image6}},
    {"reward-03-apple", {&TForm1::Image7}},
    {"reward-04-peach", {&TForm1::Image8}},
    {"reward-05-grapes", {&TForm1::Image9}},
    {"reward-06-chestnut", {&TForm1::Image10}},
    {"reward-07-girl", {&TForm1::Image39}},
    {"reward-08-rabbit", {&TForm1::Image29}},
    {"reward-09-bear", {&TForm1::Image30}},
    {"reward-10-giraffe", {&TForm1::Image31}},
    {"reward-11-mushrooms", {&TForm1::Image32}},
    {"reward-12-crab", {&TForm1::Image33}},
    {"reward-13-horse", {&TForm1::Image34}},
    {"reward-14-cow", {&TForm1::Image35}},
    {"reward-15-lion", {&TForm1::Image36}},
    {"reward-16-chick", {&TForm1::Image37}},
    {"reward-17-monkey", {&TForm1::Image38}},
    {"reward-18-boy", {&TForm1::Image40}},
    {"mark-first-try", {&TForm1::Image12}},
    {"mark-missed", {&TForm1::Image13}},
};

constexpr std::string_view DoubleSizeSuffix = "@2x";

bool isDoubleSize(std::string_view name) { return name.ends_with(DoubleSizeSuffix); }

std::optional<vcl::TPicture> decodeOne(const EmbeddedAsset& asset, std::string* error) {
  auto bitmap = vcl::decodeJpeg(asset.bytes, error);
  if (!bitmap) return std::nullopt;
  return vcl::TPicture(std::make_shared<const vcl::TBitmap>(std::move(*bitmap)));
}

// A picture that knows its size from the JPEG header and is decoded when it
// is first drawn; nullopt when not even the header reads.
std::optional<vcl::TPicture> pictureOnDemand(const EmbeddedAsset& asset, std::string* error) {
  const auto size = vcl::readJpegSize(asset.bytes, error);
  if (!size) return std::nullopt;
  auto decode = [bytes = asset.bytes, name = std::string(asset.name)] {
    std::string error;
    if (auto bitmap = vcl::decodeJpeg(bytes, &error)) return std::move(*bitmap);
    std::fprintf(stderr, "picture left out: %s: %s\n", name.c_str(), error.c_str());
    return vcl::TBitmap();
  };
  return vcl::TPicture(vcl::TPicture::Source{size->width, size->height, asset.bytes, decode});
}

}  // namespace

PictureLibrary decodePictures(std::span<const EmbeddedAsset> assets) {
  PictureLibrary library;
  for (const EmbeddedAsset& asset : assets) {
    if (isDoubleSize(asset.name)) continue;
    std::string error;
    if (auto picture = decodeOne(asset, &error)) {
      library.pictures.emplace(asset.name, std::move(*picture));
    } else {
      library.failures.push_back(std::string(asset.name) + ": " + error);
    }
  }
  return library;
}

PictureLibrary pictureLibrary(std::span<const EmbeddedAsset> assets) {
  PictureLibrary library;
  for (const EmbeddedAsset& asset : assets) {
    if (isDoubleSize(asset.name)) continue;
    std::string error;
    if (auto picture = pictureOnDemand(asset, &error))
      library.pictures.emplace(asset.name, std::move(*picture));
    else
      library.failures.push_back(std::string(asset.name) + ": " + error);
  }
  return library;
}

const PictureLibrary& builtInPictures() {
  static const PictureLibrary library = [] {
    PictureLibrary read = pictureLibrary(embeddedAssets());
    // The window goes on without the picture; say which one, for whoever
    // started the program from a terminal.
    for (const std::string& failure : read.failures) {
      std::fprintf(stderr, "picture left out: %s\n", failure.c_str());
    }
    return read;
  }();
  return library;
}

vcl::TPicture doubleSizeTwin(const vcl::TPicture& picture) {
  // Twins by the 1× picture they stand for; an empty entry for a picture
  // without a twin, so each is looked up once. The built-in pictures live for
  // the whole run, so no other picture can take the place of one of them in
  // the table.
  static std::unordered_map<const void*, vcl::TPicture> twins;
  const PictureLibrary& library = builtInPictures();
  if (picture.Empty()) return {};
  if (auto it = twins.find(picture.Id()); it != twins.end()) return it->second;
  vcl::TPicture twin;
  for (const auto& [name, known] : library.pictures) {
    if (known != picture) continue;
    const std::string twinName = name + std::string(DoubleSizeSuffix);
    for (const EmbeddedAsset& asset : embeddedAssets()) {
      if (asset.name != twinName) continue;
      std::string error;
      if (auto found = pictureOnDemand(asset, &error))
        twin = std::move(*found);
      else
        std::fprintf(stderr, "picture left out: %s: %s\n", asset.name, error.c_str());
    }
  }
  twins.emplace(picture.Id(), twin);
  return twin;
}

void putPicturesInPlace(TForm1& form, const PictureLibrary& library) {
  for (const Placement& placement : placements) {
    const auto found = library.pictures.find(placement.picture);
    const vcl::TPicture picture = found != library.pictures.end() ? found->second : vcl::TPicture();
    for (TImage TForm1::*control : placement.controls) (form.*control).SetPicture(picture);
  }
}

void putPicturesInPlace(TForm1& form) { putPicturesInPlace(form, builtInPictures()); }

}  // namespace app
