/*
 * Forwards each drawing call to the attached backend and draws nothing while none is attached; the
 * canvas itself keeps the pen position.
 */
#include "vcl/Canvas.h"

namespace vcl {

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (backend_) backend_->rectangle(*this, left, top, right, bottom);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (backend_) backend_->textOut(*this, x, y, text);
}

void TCanvas::Draw(int x, int y, const TPicture& picture) {
  if (backend_ && !picture.Empty()) backend_->draw(*this, x, y, picture);
}

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
  if (backend_) backend_->line(*this, penX_, penY_, x, y);
  // The pen moves even without a backend, so the next LineTo starts from here.
  penX_ = x;
  penY_ = y;
}

}  // namespace vcl
