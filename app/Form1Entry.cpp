// Answer entry handlers: digit and C operations, the keyboard, the key pictures.
#include "app/Form1.h"

namespace app {

void TForm1::Button17Click(TObject* /*Sender*/) {}
void TForm1::Button18Click(TObject* /*Sender*/) {}
void TForm1::Button19Click(TObject* /*Sender*/) {}
void TForm1::Button20Click(TObject* /*Sender*/) {}
void TForm1::Button21Click(TObject* /*Sender*/) {}
void TForm1::Button22Click(TObject* /*Sender*/) {}
void TForm1::Button23Click(TObject* /*Sender*/) {}
void TForm1::Button24Click(TObject* /*Sender*/) {}
void TForm1::Button25Click(TObject* /*Sender*/) {}
void TForm1::Button26Click(TObject* /*Sender*/) {}
void TForm1::Button28Click(TObject* /*Sender*/) {}

void TForm1::FormKeyPress(TObject* /*Sender*/, char& /*Key*/) {}

void TForm1::Image41Click(TObject* /*Sender*/) {}
void TForm1::Image41MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image41MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image44Click(TObject* /*Sender*/) {}
void TForm1::Image44MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image44MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image45Click(TObject* /*Sender*/) {}
void TForm1::Image45MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image45MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image46Click(TObject* /*Sender*/) {}
void TForm1::Image46MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image46MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image47Click(TObject* /*Sender*/) {}
void TForm1::Image47MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image47MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image48Click(TObject* /*Sender*/) {}
void TForm1::Image48MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image48MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image49Click(TObject* /*Sender*/) {}
void TForm1::Image49MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image49MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image50Click(TObject* /*Sender*/) {}
void TForm1::Image50MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image50MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image51Click(TObject* /*Sender*/) {}
void TForm1::Image51MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image51MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image52Click(TObject* /*Sender*/) {}
void TForm1::Image52MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image52MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image62Click(TObject* /*Sender*/) {}
void TForm1::Image62MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::Image62MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

}  // namespace app
