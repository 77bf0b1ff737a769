// The pictures of the window: decoded once from the JPEG files built into the
// program and put into their controls.
#pragma once

namespace app {

class TForm1;

// Gives every picture holder, key, twin and digit cell its picture.
void putPicturesInPlace(TForm1& form);

}  // namespace app
