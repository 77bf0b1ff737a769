// Answer entry handlers: the ten digit operations and C, the keyboard, and the
// key pictures, which look pressed while held and enter their key on a click.
#include "app/Form1.h"
#include "drill/AnswerEntry.h"

namespace app {

void TForm1::Button17Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 7);
}
void TForm1::Button18Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 8);
}
void TForm1::Button19Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 9);
}
void TForm1::Button20Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 4);
}
void TForm1::Button21Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 5);
}
void TForm1::Button22Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 6);
}
void TForm1::Button23Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 1);
}
void TForm1::Button24Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 2);
}
void TForm1::Button25Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 3);
}
void TForm1::Button26Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::enterDigit(view, 0);
}
void TForm1::Button28Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::clearDigit(view);
}

// Keys reach the entry whether or not a drill runs; the key itself goes on
// to the control that has the focus, unless it would press a button there.
void TForm1::FormKeyPress(TObject* /*Sender*/, char& Key) {
  auto view = drillView();
  Key = drill::typeCharacter(view, Key);
}

// A key picture shows its pressed twin from press to release; the platform
// raises the click only for a release over the key.
#define DRIMO_KEY_PICTURE(image, twin, entry)                                    \
  void TForm1::image##MouseDown(TObject*, TMouseButton, TShiftState, int, int) { \
    drill::pressKey(image, twin, Image43);                                       \
  }                                                                              \
  void TForm1::image##MouseUp(TObject*, TMouseButton, TShiftState, int, int) {   \
    drill::releaseKey(image, Image43);                                           \
  }                                                                              \
  void TForm1::image##Click(TObject* Sender) { entry##Click(Sender); }

DRIMO_KEY_PICTURE(Image50, Image59, Button17)  // 7
DRIMO_KEY_PICTURE(Image51, Image60, Button18)  // 8
DRIMO_KEY_PICTURE(Image52, Image61, Button19)  // 9
DRIMO_KEY_PICTURE(Image47, Image56, Button20)  // 4
DRIMO_KEY_PICTURE(Image48, Image57, Button21)  // 5
DRIMO_KEY_PICTURE(Image49, Image58, Button22)  // 6
DRIMO_KEY_PICTURE(Image44, Image53, Button23)  // 1
DRIMO_KEY_PICTURE(Image45, Image54, Button24)  // 2
DRIMO_KEY_PICTURE(Image46, Image55, Button25)  // 3
DRIMO_KEY_PICTURE(Image41, Image42, Button26)  // 0
DRIMO_KEY_PICTURE(Image62, Image63, Button28)  // C
#undef DRIMO_KEY_PICTURE

}  // namespace app
