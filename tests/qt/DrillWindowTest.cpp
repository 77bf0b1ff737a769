// One drill in the real window on the offscreen platform: the pupil clicks
// the drill button, answers with mouse presses and releases on the key
// pictures, and sees the pressed keys, the log marks and the results as pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>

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

QPoint centreOf(const vcl::TControl& c) {
  return {c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
}

// Channels may differ by a step or two where colours are converted.
bool closeTo(QRgb seen, vcl::TColor expected) {
  return std::abs(qRed(seen) - vcl::redOf(expected)) <= 2 &&
         std::abs(qGreen(seen) - vcl::greenOf(expected)) <= 2 &&
         std::abs(qBlue(seen) - vcl::blueOf(expected)) <= 2;
}

class DrillWindowTest : public ::testing::Test {
 protected:
  DrillWindowTest() {
    window.setTimersRunning(false);  // ticks come by hand
    window.show();
    QApplication::processEvents();
  }

  QImage screen() {
    QApplication::processEvents();
    return window.grab().toImage();
  }
  // Is the picture shown at the control's place, judged by a few pixels?
  bool shows(const QImage& image, const vcl::TControl& place, const vcl::TPicture& picture) {
    const vcl::TBitmap& bitmap = *picture.Bitmap();
    for (auto [x, y] : {std::pair(5, 5), std::pair(bitmap.Width / 2, bitmap.Height / 2),
                        std::pair(bitmap.Width - 6, bitmap.Height - 6)})
      if (!closeTo(image.pixel(place.Left() + x, place.Top() + y), bitmap.pixel(x, y)))
        return false;
    return true;
  }

  const vcl::TImage& keyFor(int digit) {
    const vcl::TImage* const keys[] = {&form.Image41, &form.Image44, &form.Image45, &form.Image46,
                                       &form.Image47, &form.Image48, &form.Image49, &form.Image50,
                                       &form.Image51, &form.Image52};
    return *keys[digit];
  }
  void clickKey(int digit) {
    const QPoint at = centreOf(keyFor(digit));
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
  }
  void tick(vcl::TTimer& timer, int times) {
    for (int i = 0; i < times; ++i) window.dispatch([&] { timer.Timer(); });
  }

  int ensured = (ensureApplication(), 0);
  app::TForm1 form;
  qtui::FormWindow window{form};
};

TEST_F(DrillWindowTest, KeyLooksPressedOnlyWhileTheButtonIsHeld) {
  QTest::mouseClick(window.widgetOf(form.Button31), Qt::LeftButton);
  ASSERT_EQ(form.Drill.CurrentNo, 1);
  const vcl::TPicture normal = form.Image47.Picture();

  QTest::mousePress(&window, Qt::LeftButton, {}, centreOf(form.Image47));
  EXPECT_TRUE(shows(screen(), form.Image47, form.Image56.Picture()));
  EXPECT_FALSE(shows(screen(), form.Image47, normal));
  EXPECT_EQ(form.Drill.EntryStage, 1);
  // Released away from the key: its own look again, nothing entered.
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 600));
  EXPECT_TRUE(shows(screen(), form.Image47, normal));
  EXPECT_EQ(form.Drill.EntryStage, 1);
}

TEST_F(DrillWindowTest, DrillOfTenAnsweredWithTheMouseEndsOnTheResults) {
  form.RadioGroup1.SetItemIndex(0);
  QTest::mouseClick(window.widgetOf(form.Button29), Qt::LeftButton);
  ASSERT_EQ(form.Drill.DrillSize, 10);
  EXPECT_FALSE(form.Image64.Visible());

  for (int n = 1; n <= 10; ++n) {
    ASSERT_EQ(form.Drill.CurrentNo, n);
    const core::TProblem problem = form.Tables.Problems[n - 1];
    clickKey(problem.Quotient);
    clickKey(problem.Remainder);
    ASSERT_TRUE(form.Label13.Visible()) << "problem " << n;
    if (n == 1) {
      // The first-try mark of problem 1 is on the window at (26, 203).
      const QImage image = screen();
      const vcl::TBitmap& mark = *form.Image12.Picture().Bitmap();
      for (auto [x, y] : {std::pair(4, 4), std::pair(3, 5), std::pair(5, 3)})
        EXPECT_TRUE(closeTo(image.pixel(26 + x, 203 + y), mark.pixel(x, y))) << x << "," << y;
      EXPECT_GT(qRed(image.pixel(30, 207)), qGreen(image.pixel(30, 207))) << "a red dot";
    }
    if (n < 10) tick(form.Timer1, 6);
  }
  tick(form.Timer2, 1);

  EXPECT_EQ(static_cast<QLineEdit*>(window.widgetOf(form.Edit2))->text(), "10");
  EXPECT_EQ(static_cast<QLineEdit*>(window.widgetOf(form.Edit4))->text(), "100%");
  EXPECT_TRUE(window.widgetOf(form.Edit5)->isVisible());
  // The keypad is covered, and a click on it enters nothing.
  const QImage image = screen();
  EXPECT_TRUE(shows(image, form.Image64, form.Image64.Picture()));
  const int stage = form.Drill.EntryStage;
  clickKey(5);
  EXPECT_EQ(form.Drill.EntryStage, stage);
  EXPECT_EQ(form.Drill.MistakeCount, 0);
}

}  // namespace
