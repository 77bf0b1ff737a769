#include "vcl/Forms.h"

namespace vcl {

TForm::TForm(std::string name) : TWinControl(nullptr, std::move(name)) {
  Canvas.SetBackend(&recorder_);
}

void TForm::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

char TForm::KeyPress(char key) {
  if (KeyPreview && OnKeyPress) OnKeyPress(this, key);
  return key;
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (capture_) return;  // a second button while one is held goes to the holder
  auto* image = dynamic_cast<TImage*>(ControlAtClientPoint(x, y));
  if (!image) return;
  capture_ = image;
  image->MouseDown(button, shift, x - image->ClientLeft(), y - image->ClientTop());
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TImage* image = capture_;
  if (!image) return;
  capture_ = nullptr;
  image->MouseUp(button, shift, x - image->ClientLeft(), y - image->ClientTop());
  // The click comes only for the left button released over the picture, and
  // only while the picture still takes the mouse.
  if (button == TMouseButton::mbLeft && image->ContainsClientPoint(x, y) && image->Showing() &&
      image->Enabled())
    image->Click();
}

void TForm::Dispatch(const std::function<void()>& event) {
  try {
    event();
  } catch (const Exception& e) {
    lastError_ = e.what();
    if (OnError) OnError(lastError_);
  }
}

void TForm::ControlChanged(TControl& control) {
  if (OnControlChanged) OnControlChanged(control);
}

}  // namespace vcl
