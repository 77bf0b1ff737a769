#include "app/PictureSet.h"

#include "app/Form1.h"

namespace app {

void putPicturesInPlace(TForm1& /*form*/) {}

}  // namespace app
