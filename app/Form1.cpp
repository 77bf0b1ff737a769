// Construction of the main window: layout, pictures, event bindings, and
// the start-up handler.
#include "app/Form1.h"

#include "app/PictureSet.h"

namespace app {

TForm1::TForm1() : vcl::TForm("Form1") {
  // The layout runs first so that the controls exist with their places and sizes before pictures
  // and handlers are attached to them.
  applyLayout();
  putPicturesInPlace(*this);
  DoubleSizePicture = doubleSizeTwin;
  // The screen reader asks through this callback, so the table is rebuilt on each request and
  // reflects the window as it is at that moment.
  AccessibleItems = [this] { return accessibleItems(); };
  bindEvents();
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  // Runs FormCreate once, at the end of construction, after every handler is bound. Anything
  // FormCreate sets therefore wins over values set earlier in the constructor.
  OnCreate(this);
}

void TForm1::bindEvents() {
  // Each helper wraps a member-function pointer in a closure that captures this. The controls are
  // members of the form, so the closures never outlive it. The helpers differ only in which event
  // they fill: OnClick for buttons and check boxes, OnChange for spin edits.
  auto click = [this](vcl::TButton& button, void (TForm1::*handler)(TObject*)) {
    button.OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  auto boxClick = [this](vcl::TCheckBox& box, void (TForm1::*handler)(TObject*)) {
    box.OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  auto spinChange = [this](vcl::TSpinEdit& spin, void (TForm1::*handler)(TObject*)) {
    spin.OnChange = [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  using MouseHandler = void (TForm1::*)(TObject*, TMouseButton, TShiftState, int, int);
  // A keypad picture gets three handlers: click, mouse down and mouse up. The down and up handlers
  // take the mouse button, the shift state and the position.
  auto key = [this](vcl::TImage& image, void (TForm1::*onClick)(TObject*), MouseHandler onDown,
                    MouseHandler onUp) {
    image.OnClick = [this, onClick](TObject* sender) { (this->*onClick)(sender); };
    image.OnMouseDown = [this, onDown](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      (this->*onDown)(s, b, sh, x, y);
    };
    image.OnMouseUp = [this, onUp](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      (this->*onUp)(s, b, sh, x, y);
    };
  };

  OnKeyPress = [this](TObject* sender, char& k) { FormKeyPress(sender, k); };

  click(Button31, &TForm1::Button31Click);
  click(Button29, &TForm1::Button29Click);
  click(Button30, &TForm1::Button30Click);
  click(Button32, &TForm1::Button32Click);
  click(Button33, &TForm1::Button33Click);
  click(Button34, &TForm1::Button34Click);
  // Both timers call into the drill through their handlers. Timer1 drives the advance after a
  // right answer, and Timer2 drives the drill clock.
  Timer1.OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
  Timer2.OnTimer = [this](TObject* sender) { Timer2Timer(sender); };

  click(Button17, &TForm1::Button17Click);
  click(Button18, &TForm1::Button18Click);
  click(Button19, &TForm1::Button19Click);
  click(Button20, &TForm1::Button20Click);
  click(Button21, &TForm1::Button21Click);
  click(Button22, &TForm1::Button22Click);
  click(Button23, &TForm1::Button23Click);
  click(Button24, &TForm1::Button24Click);
  click(Button25, &TForm1::Button25Click);
  click(Button26, &TForm1::Button26Click);
  click(Button28, &TForm1::Button28Click);
// Token pasting builds the handler names from the picture's name. For example, Image41 becomes
// Image41Click, Image41MouseDown and Image41MouseUp, so each picture must have all three members
// declared under the same prefix.
#define DRIMO_BIND_KEY(image) \
  key(image, &TForm1::image##Click, &TForm1::image##MouseDown, &TForm1::image##MouseUp)
  DRIMO_BIND_KEY(Image41);
  DRIMO_BIND_KEY(Image44);
  DRIMO_BIND_KEY(Image45);
  DRIMO_BIND_KEY(Image46);
  DRIMO_BIND_KEY(Image47);
  DRIMO_BIND_KEY(Image48);
  DRIMO_BIND_KEY(Image49);
  DRIMO_BIND_KEY(Image50);
  DRIMO_BIND_KEY(Image51);
  DRIMO_BIND_KEY(Image52);
  DRIMO_BIND_KEY(Image62);
#undef DRIMO_BIND_KEY

  click(Button27, &TForm1::Button27Click);
  click(Button13, &TForm1::Button13Click);
  click(Button5, &TForm1::Button5Click);
  click(Button12, &TForm1::Button12Click);
  click(Button14, &TForm1::Button14Click);
  click(Button6, &TForm1::Button6Click);
  click(Button16, &TForm1::Button16Click);

  click(Button1, &TForm1::Button1Click);
  click(Button2, &TForm1::Button2Click);
  click(Button11, &TForm1::Button11Click);
  click(Button15, &TForm1::Button15Click);
  click(Button3, &TForm1::Button3Click);
  click(Button8, &TForm1::Button8Click);
  click(Button4, &TForm1::Button4Click);
  click(Button9, &TForm1::Button9Click);
  click(Button7, &TForm1::Button7Click);
  click(Button10, &TForm1::Button10Click);
  // Each spin edit reports its changes through OnChange, while the check boxes below report
  // through OnClick.
  spinChange(SpinEdit1, &TForm1::SpinEdit1Change);
  spinChange(SpinEdit2, &TForm1::SpinEdit2Change);
  spinChange(SpinEdit3, &TForm1::SpinEdit3Change);
  spinChange(SpinEdit4, &TForm1::SpinEdit4Change);
  boxClick(CheckBox1, &TForm1::CheckBox1Click);
  boxClick(CheckBox2, &TForm1::CheckBox2Click);
  boxClick(CheckBox3, &TForm1::CheckBox3Click);
  boxClick(CheckBox4, &TForm1::CheckBox4Click);
  boxClick(CheckBox5, &TForm1::CheckBox5Click);
  boxClick(CheckBox6, &TForm1::CheckBox6Click);
  boxClick(CheckBox7, &TForm1::CheckBox7Click);
  boxClick(CheckBox8, &TForm1::CheckBox8Click);
  boxClick(CheckBox9, &TForm1::CheckBox9Click);
  boxClick(CheckBox10, &TForm1::CheckBox10Click);
  boxClick(CheckBox11, &TForm1::CheckBox11Click);
}

// Sets Sheet.RowSum to 100 at start-up, overriding whatever WorksheetState's own construction left
// there.
void TForm1::FormCreate(TObject* /*Sender*/) { Sheet.RowSum = 100; }

}  // namespace app
