// What the real window shows, compared with what the form holds: the pixels
// of the window as the platform has them (cells, keys, cover, progress log,
// feedback texts, the kept canvas wherever nothing covers it) and the state
// of every widget (shown, enabled, text, choice).
#pragma once

#include <QImage>
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "qt/FormWindow.h"
#include "qt/ImageCanvas.h"
#include "vcl/Canvas.h"

namespace windowfuzz {

// Passes every drawing operation on to the window's canvas and to the form's
// recorder (which the model reads), and notes which log lines were drawn
// since the last clear.
class CanvasTee : public vcl::TCanvasBackend {
 public:
  CanvasTee(vcl::TCanvasBackend& shown, vcl::TCanvasBackend& recorder)
      : shown_(shown), recorder_(recorder) {}

  void rectangle(const vcl::TCanvas& c, int left, int top, int right, int bottom) override;
  void textOut(const vcl::TCanvas& c, int x, int y, const std::string& text) override;
  void draw(const vcl::TCanvas& c, int x, int y, const vcl::TPicture& picture) override;
  void line(const vcl::TCanvas& c, int x1, int y1, int x2, int y2) override;

  // The kept canvas as the window paints it.
  QImage shownCanvas(QSize size) const;

  // Log lines drawn since the log was last cleared, by place (0–99).
  std::bitset<100> lines;
  // A line drawn somewhere a log line cannot be.
  std::string stray;

 private:
  vcl::TCanvasBackend& shown_;
  vcl::TCanvasBackend& recorder_;
};

class ShownChecks {
 public:
  ShownChecks(app::TForm1& form, qtui::FormWindow& window, const qtui::ImageCanvas& canvas,
              const CanvasTee& tee);

  // Compares the window with the form; returns the first difference, or an
  // empty string. Pixels are compared only while the window is on screen.
  std::string check();

 private:
  std::string checkWidgets();
  std::string checkPixels(const QImage& shown);
  std::string checkPicture(const QImage& shown, const vcl::TImage& image, const char* what);
  std::string checkKeys(const QImage& shown);
  std::string checkLog(const QImage& shown);
  std::string checkFeedback(const QImage& shown);
  std::string checkBackground(const QImage& shown);
  // The topmost visible control of the window at a client point (windowed
  // ones above graphic ones), or nullptr for the bare canvas.
  const vcl::TControl* topmostAt(int x, int y) const;
  // The visible controls that lie above a control somewhere on it.
  std::vector<const vcl::TControl*> above(const vcl::TControl& control) const;
  // No visible control lies on any point of the rectangle (edges included).
  bool bare(int left, int top, int right, int bottom) const;

  app::TForm1& form_;
  qtui::FormWindow& window_;
  const qtui::ImageCanvas& canvas_;
  const CanvasTee& tee_;
  long long checks_ = 0;
  std::vector<const vcl::TControl*> visible_;  // the form's, bottom first
};

// The image the platform shows for a top-level widget, or a null image when
// it has none yet.
QImage shownImage(QWidget& window);

}  // namespace windowfuzz
