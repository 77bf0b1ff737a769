// The form's canvas on the page: a drawing surface behind the controls that
// keeps what is drawn (the page replays it when the window is scaled, so it
// stays sharp at every size).
#pragma once

#include <functional>
#include <string>

#include "vcl/Canvas.h"

namespace webui {

class PageCanvas : public vcl::TCanvasBackend {
 public:
  PageCanvas(std::function<std::string(const vcl::TPicture&)> names,
             std::function<bool(const vcl::TPicture&)> twins)
      : names_(std::move(names)), twins_(std::move(twins)) {}

  void rectangle(const vcl::TCanvas& canvas, int left, int top, int right, int bottom) override;
  void textOut(const vcl::TCanvas& canvas, int x, int y, const std::string& text) override;
  void draw(const vcl::TCanvas& canvas, int x, int y, const vcl::TPicture& picture) override;
  void line(const vcl::TCanvas& canvas, int x1, int y1, int x2, int y2) override;

 private:
  std::function<std::string(const vcl::TPicture&)> names_;
  std::function<bool(const vcl::TPicture&)> twins_;
};

}  // namespace webui
