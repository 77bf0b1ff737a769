/*
 * Turns each backend call into one stored operation, together with the canvas's pen colour, brush
 * colour and font as they were at that call.
 */
#include "vcl/CanvasRecorder.h"

#include <utility>

namespace vcl {

void TCanvasRecorder::record(TCanvasOp::Kind kind, const TCanvas& c, int x1, int y1, int x2,
                             int y2, std::string text, TPicture picture) {
  TFont font = c.Font;
  // The copy drops its change handler, so a recorded font never runs code that listens to the
  // canvas font.
  font.OnChange = nullptr;
  ops.push_back({kind, x1, y1, x2, y2, std::move(text), std::move(picture), c.Pen.Color,
                 c.Brush.Color, std::move(font)});
}

void TCanvasRecorder::rectangle(const TCanvas& c, int left, int top, int right, int bottom) {
  record(TCanvasOp::Kind::Rectangle, c, left, top, right, bottom);
}

void TCanvasRecorder::textOut(const TCanvas& c, int x, int y, const std::string& text) {
  record(TCanvasOp::Kind::TextOut, c, x, y, x, y, text);
}

void TCanvasRecorder::draw(const TCanvas& c, int x, int y, const TPicture& picture) {
  // x2, y2 hold the far corner: a 30×20 picture drawn at (5, 5) records (35, 25).
  record(TCanvasOp::Kind::Draw, c, x, y, x + picture.Width(), y + picture.Height(), {}, picture);
}

void TCanvasRecorder::line(const TCanvas& c, int x1, int y1, int x2, int y2) {
  record(TCanvasOp::Kind::Line, c, x1, y1, x2, y2);
}

}  // namespace vcl
