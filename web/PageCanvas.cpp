/*
 * Forwards the canvas's drawing to the page, clamping each coordinate into ±1048576 and taking
 * colours, font and picture details from the canvas at each call.
 */
#include "web/PageCanvas.h"

#include <algorithm>

#include "web/Page.h"
#include "web/WebWindow.h"

namespace webui {
namespace {

// Coordinates come from arithmetic on values a user can type; far outside
// the window they draw nothing.
constexpr int Far = 1 << 20;
// clampCoord(5000000) gives 1048576 and clampCoord(-5000000) gives -1048576; values inside the
// range pass unchanged.
int clampCoord(int v) { return std::clamp(v, -Far, Far); }

}  // namespace

void PageCanvas::rectangle(const vcl::TCanvas& canvas, int left, int top, int right, int bottom) {
  page::canvasRectangle(clampCoord(left), clampCoord(top), clampCoord(right), clampCoord(bottom),
                        canvas.Pen.Color, canvas.Brush.Color);
}

void PageCanvas::textOut(const vcl::TCanvas& canvas, int x, int y, const std::string& text) {
  // Empty text draws nothing, so no call is made for it.
  if (text.empty()) return;
  page::canvasText(clampCoord(x), clampCoord(y), text, fontStack(canvas.Font.Name()),
                   fontPixels(canvas.Font), canvas.Font.Color(), canvas.Brush.Color);
}

void PageCanvas::draw(const vcl::TCanvas&, int x, int y, const vcl::TPicture& picture) {
  const std::string name = names_(picture);
  // An empty name from names_ means there is no picture on the page to draw, so the call is
  // skipped.
  if (name.empty()) return;
  page::canvasPicture(clampCoord(x), clampCoord(y), name, twins_(picture), picture.Width(),
                      picture.Height());
}

void PageCanvas::line(const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2) {
  page::canvasLine(clampCoord(x1), clampCoord(y1), clampCoord(x2), clampCoord(y2),
                   canvas.Pen.Color);
}

}  // namespace webui
