// A drawing surface: pen, brush and font, and the few drawing operations the
// program uses. The canvas keeps the drawing state; what it draws on is a
// backend (the window's backing image, a printed page, or a recorder).
#pragma once

#include <string>

#include "vcl/Graphics.h"

namespace vcl {

struct TPen {
  TColor Color = clBlack;
};

struct TBrush {
  TColor Color = clWhite;
};

class TCanvas;

// What a canvas draws on. Coordinates are in the surface's pixels.
class TCanvasBackend {
 public:
  virtual ~TCanvasBackend() = default;
  // Outlines (left, top)–(right − 1, bottom − 1) with the pen and fills the
  // inside with the brush.
  virtual void rectangle(const TCanvas& canvas, int left, int top, int right, int bottom) = 0;
  // Draws the text with the top left of its first character cell at (x, y),
  // on an opaque box in the brush colour.
  virtual void textOut(const TCanvas& canvas, int x, int y, const std::string& text) = 0;
  // Draws the picture at its own size with its top left at (x, y).
  virtual void draw(const TCanvas& canvas, int x, int y, const TPicture& picture) = 0;
  virtual void line(const TCanvas& canvas, int x1, int y1, int x2, int y2) = 0;
};

class TCanvas {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;

  void SetBackend(TCanvasBackend* backend) { backend_ = backend; }
  TCanvasBackend* Backend() const { return backend_; }

  void Rectangle(int left, int top, int right, int bottom);
  void TextOut(int x, int y, const std::string& text);
  void Draw(int x, int y, const TPicture& picture);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);

  int PenPosX() const { return penX_; }
  int PenPosY() const { return penY_; }

 private:
  TCanvasBackend* backend_ = nullptr;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace vcl
