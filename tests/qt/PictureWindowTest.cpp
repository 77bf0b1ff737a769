// The pictures as the real window shows them on the offscreen platform: a
// blank digit cell is the blank glyph pixel for pixel, with a strip of bare
// window to its right and below; the keypad cover hides the keys at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/Form1.h"
#include "qt/FormWindow.h"
#include "qt/GraphicControls.h"
#include "qt/PictureCache.h"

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

// On a screen of twice the density every picture is painted from its twin,
// pixel for pixel, and still cut off at its control's edge (the C key); at
// the normal density no twin is even asked for.
TEST(PictureDensityTest, TwinsArePaintedPixelForPixelOnlyFromRatioOnePointFive) {
  ensureApplication();
  app::TForm1 form;
  form.Image64.SetVisible(false);  // the keys themselves, not the cover
  int asked = 0;
  auto twin = [&](const vcl::TPicture& picture) {
    ++asked;
    return form.DoubleSizePicture(picture);
  };
  const QRegion all(0, 0, form.ClientWidth(), form.ClientHeight());

  for (const double ratio : {1.0, 1.25}) {
    qtui::PictureCache pictures;
    pictures.useDoubleSize(ratio, twin);
    QImage page(form.ClientWidth(), form.ClientHeight(), QImage::Format_RGB32);
    QPainter painter(&page);
    qtui::paintGraphicChildren(painter, form, all, pictures);
  }
  EXPECT_EQ(asked, 0);

  qtui::PictureCache pictures;
  pictures.useDoubleSize(2.0, twin);
  QImage page(2 * form.ClientWidth(), 2 * form.ClientHeight(), QImage::Format_RGB32);
  page.setDevicePixelRatio(2.0);
  page.fill(Qt::black);
  {
    QPainter painter(&page);
    qtui::paintGraphicChildren(painter, form, all, pictures);
  }
  EXPECT_GT(asked, 0);
  for (const vcl::TImage* key : {&form.Image50, &form.Image62}) {
    SCOPED_TRACE(key->Name());
    const vcl::TPicture big = form.DoubleSizePicture(key->Picture());
    ASSERT_FALSE(big.Empty());
    const vcl::TBitmap& bitmap = *big.Bitmap();
    int differing = 0;
    for (int y = 0; y < 2 * key->Height(); ++y)
      for (int x = 0; x < 2 * key->Width(); ++x)
        if (colourAt(page, 2 * key->Left() + x, 2 * key->Top() + y) != bitmap.pixel(x, y))
          ++differing;
    EXPECT_EQ(differing, 0);
  }
  // The C key's picture is a column wider than the key: that column stays off.
  const int beyond = 2 * (form.Image62.Left() + form.Image62.Width());
  EXPECT_EQ(colourAt(page, beyond, 2 * form.Image62.Top() + 20), 0u);
  EXPECT_EQ(colourAt(page, beyond + 1, 2 * form.Image62.Top() + 20), 0u);
}

}  // namespace
