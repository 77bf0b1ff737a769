// The pictures as the real window shows them on the offscreen platform: a
// blank digit cell is the blank glyph pixel for pixel, with a strip of bare
// window to its right and below; the keypad cover hides the keys at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/Form1.h"
#include "qt/FormWindow.h"

namespace {

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
}

vcl::TColor colourAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

class PictureWindowTest : public ::testing::Test {
 protected:
  PictureWindowTest() {
    window.setTimersRunning(false);
    window.show();
    QApplication::processEvents();
    screen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Counts the pixels of the control's area that differ from the picture
  // drawn unscaled at its top left corner.
  int differences(const vcl::TImage& control, const vcl::TBitmap& picture) {
    int count = 0;
    const int w = std::min(control.Width(), picture.Width);
    const int h = std::min(control.Height(), picture.Height);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (colourAt(screen, control.Left() + x, control.Top() + y) != picture.pixel(x, y)) ++count;
    return count;
  }

  int ensured = (ensureApplication(), 0);
  app::TForm1 form;
  qtui::FormWindow window{form};
  QImage screen;
};

TEST_F(PictureWindowTest, BlankDigitCellIsTheBlankGlyphOnBareWindow) {
  const vcl::TBitmap& blank = *form.Image23.Picture().Bitmap();
  for (const vcl::TImage* cell :
       {&form.Image24, &form.Image25, &form.Image26, &form.Image27, &form.Image28}) {
    SCOPED_TRACE(cell->Name());
    EXPECT_EQ(differences(*cell, blank), 0);
    // The cell is a pixel larger than the glyph: that strip is the window.
    for (int y = 0; y < cell->Height(); ++y) {
      EXPECT_EQ(colourAt(screen, cell->Left() + 54, cell->Top() + y), vcl::clGreen);
    }
    for (int x = 0; x < cell->Width(); ++x) {
      EXPECT_EQ(colourAt(screen, cell->Left() + x, cell->Top() + 72), vcl::clGreen);
    }
  }
}

TEST_F(PictureWindowTest, KeypadCoverLiesOverTheKeysAtStart) {
  EXPECT_EQ(differences(form.Image64, *form.Image64.Picture().Bitmap()), 0);
}

}  // namespace
