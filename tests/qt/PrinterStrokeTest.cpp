// Box outlines and frames on printed pages: one device pixel on the screen,
// but never thinner than 1/300 inch on a printer, with the box's outer edge
// where it was and the frame centred on its rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include "qt/CanvasPainting.h"

namespace {

// An image that reports the printer's resolution, painted white.
QImage pageAt(int dpi) {
  QImage image(600, 600, QImage::Format_RGB32);
  const int dotsPerMetre = static_cast<int>(dpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  return image;
}

// Dark pixels down the column x from y, up to the first light one.
int darkRun(const QImage& image, int x, int y) {
  int run = 0;
  while (y + run < image.height() && qGray(image.pixel(x, y + run)) < 128) ++run;
  return run;
}

TEST(PrinterStrokeTest, OutlinesAreAtLeastOneThreeHundredthOfAnInch) {
  struct Case {
    int dpi, width;
  };
  for (const Case c : {Case{96, 1}, Case{300, 1}, Case{600, 2}, Case{1200, 4}}) {
    QImage image = pageAt(c.dpi);
    vcl::TCanvas canvas;
    canvas.Pen.Color = vcl::clBlack;
    canvas.Brush.Color = vcl::clWhite;
    {
      QPainter painter(&image);
      qtui::paintRectangle(painter, canvas, 100, 100, 300, 250);  // box
      qtui::paintLine(painter, canvas, 100, 400, 300, 400);       // a frame's top rule
    }
    // The box's outline starts at its top edge and grows inwards.
    EXPECT_EQ(qGray(image.pixel(200, 99)), 255) << c.dpi;
    EXPECT_EQ(darkRun(image, 200, 100), c.width) << c.dpi;
    EXPECT_EQ(darkRun(image, 200, 250 - c.width), c.width) << c.dpi;
    EXPECT_EQ(qGray(image.pixel(200, 250)), 255) << c.dpi;
    EXPECT_EQ(qGray(image.pixel(200, 100 + c.width)), 255) << c.dpi;  // white inside
    // The rule is as wide, centred on its line.
    const int top = 400 - c.width / 2;
    EXPECT_EQ(darkRun(image, 200, top), c.width) << c.dpi;
  }
}

// A preview records the page and shows it far smaller: every outline and
// rule still shows, at least one screen pixel wide.
TEST(PrinterStrokeTest, PreviewShownSmallKeepsEveryStroke) {
  QPicture page;
  vcl::TCanvas canvas;
  canvas.Pen.Color = vcl::clBlack;
  canvas.Brush.Color = vcl::clWhite;
  {
    QPainter painter(&page);
    qtui::paintRectangle(painter, canvas, 1000, 1000, 3000, 2500);
    qtui::paintLine(painter, canvas, 1000, 4000, 3000, 4000);
  }
  QImage screen(600, 600, QImage::Format_RGB32);
  screen.fill(Qt::white);
  {
    QPainter painter(&screen);
    painter.scale(0.1, 0.1);
    page.play(&painter);
  }
  auto darkAround = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      if (qGray(screen.pixel(x, y + dy)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(darkAround(200, 100));              // the box's top edge
  EXPECT_TRUE(darkAround(200, 250));              // its bottom edge
  EXPECT_TRUE(darkAround(200, 400));              // the rule
  EXPECT_EQ(qGray(screen.pixel(200, 175)), 255);  // white inside
}

}  // namespace
