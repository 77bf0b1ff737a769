// The pictures of the window: decoded once from the JPEG files built into the
// program and put into their controls.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/EmbeddedAssets.h"
#include "vcl/Graphics.h"

namespace app {

class TForm1;

// Decoded pictures by file name (without ".jpg"); a file that does not
// decode is missing from pictures and named in failures with the reason.
// The double-size twins (name@2x) are not decoded here: see doubleSizeTwin.
struct PictureLibrary {
  std::map<std::string, vcl::TPicture> pictures;
  std::vector<std::string> failures;
};

PictureLibrary decodePictures(std::span<const EmbeddedAsset> assets);

// The same from the headers alone: every picture knows its size and is
// decoded when its pixels are first asked for (a window decodes the ones it
// shows straight into its own format). The assets must outlive the library.
PictureLibrary pictureLibrary(std::span<const EmbeddedAsset> assets);

// The pictures built into the program, read on first use and shared by every
// window after that.
const PictureLibrary& builtInPictures();

// The built-in picture drawn at twice its size for screens of high pixel
// density, decoded the first time it is asked for; an empty picture for one
// that has no twin. Nothing of it is decoded on a screen of normal density.
vcl::TPicture doubleSizeTwin(const vcl::TPicture& picture);

// Gives every picture holder, key, twin and digit cell its picture; a control
// whose picture is missing from the library is left without one.
void putPicturesInPlace(TForm1& form, const PictureLibrary& library);
void putPicturesInPlace(TForm1& form);

}  // namespace app
