// A canvas backend that keeps every drawing operation with its coordinates,
// colours and font: the surface of a headless form and of printer tests.
#pragma once

#include <string>
#include <vector>

#include "vcl/Canvas.h"

namespace vcl {

struct TCanvasOp {
  enum class Kind { Rectangle, TextOut, Draw, Line };
  Kind kind;
  int x1, y1, x2, y2;  // rectangle: left, top, right, bottom; text/draw: x, y
  std::string text;
  TPicture picture;
  TColor penColor;
  TColor brushColor;
  TFont font;
};

class TCanvasRecorder : public TCanvasBackend {
 public:
  std::vector<TCanvasOp> ops;

  void rectangle(const TCanvas& c, int left, int top, int right, int bottom) override;
  void textOut(const TCanvas& c, int x, int y, const std::string& text) override;
  void draw(const TCanvas& c, int x, int y, const TPicture& picture) override;
  void line(const TCanvas& c, int x1, int y1, int x2, int y2) override;

 private:
  void record(TCanvasOp::Kind kind, const TCanvas& c, int x1, int y1, int x2, int y2,
              std::string text = {}, TPicture picture = {});
};

}  // namespace vcl
