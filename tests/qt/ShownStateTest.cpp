// What the window shows after partial repaints, and the look of a held key
// when its release cannot reach the window: faults the window fuzzer found,
// pinned down on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QTest>
#include <QWindow>

#include "app/Form1.h"
#include "qt/FormWindow.h"

namespace {

// The window's pixels as the platform keeps them, repaint by repaint.
QImage shown(qtui::FormWindow& window) {
  QApplication::processEvents();
  QPaintDevice* device = window.backingStore()->paintDevice();
  if (!device || device->devType() != QInternal::Image) return {};
  return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}

class ShownStateTest : public ::testing::Test {
 protected:
  ShownStateTest() {
    window.setTimersRunning(false);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void mouse(QWindow* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
             QPoint at) {
    timestamp += 1000;
    qt_handleMouseEvent(target, at, target->mapToGlobal(at), held, button, type, Qt::NoModifier,
                        timestamp);
    QApplication::processEvents();
  }
  bool keyLooksPressed() const { return form.Image48.Picture() == form.Image57.Picture(); }

  app::TForm1 form;
  qtui::FormWindow window{form};
  int timestamp = 1000;
  const QPoint key5{form.Image48.Left() + 30, form.Image48.Top() + 30};
};

TEST_F(ShownStateTest, LogLinesShowWholeAfterTheirOwnRepaint) {
  const QImage before = shown(window);
  ASSERT_FALSE(before.isNull());
  int row = 0;
  for (const char* line : {"86÷9=9…5", "17÷3=5…2", "49÷7=7", "88÷9=9…7"}) {
    const int y = 200 + 18 * row++;
    window.dispatch([&] { form.Canvas.TextOut(40, y, line); });
  }
  const QRect log(30, 190, 150, 90);
  // Only the lines' own repaints have run; a full repaint must not differ.
  const QImage partly = shown(window).copy(log);
  window.repaint();
  EXPECT_EQ(partly, shown(window).copy(log));
}

TEST_F(ShownStateTest, HeldKeyLetsGoWhenTheWindowHides) {
  QTest::mouseClick(window.widgetOf(form.Button31), Qt::LeftButton);
  ASSERT_FALSE(form.Image64.Visible());
  mouse(window.windowHandle(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, key5);
  ASSERT_TRUE(keyLooksPressed());
  window.hide();
  QApplication::processEvents();
  EXPECT_FALSE(keyLooksPressed());
  EXPECT_EQ(form.MouseCapture(), nullptr);
  EXPECT_EQ(form.Drill.EntryStage, 1) << "letting go enters nothing";
  mouse(window.windowHandle(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, key5);
}

TEST_F(ShownStateTest, HeldKeyLetsGoWhenABoxTakesTheMouse) {
  QTest::mouseClick(window.widgetOf(form.Button31), Qt::LeftButton);
  mouse(window.windowHandle(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, key5);
  ASSERT_TRUE(keyLooksPressed());
  window.showError(QStringLiteral("box"));
  QApplication::processEvents();
  // The release would be held back from the window while the box is open.
  EXPECT_FALSE(keyLooksPressed());
  mouse(window.windowHandle(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, key5);
  EXPECT_EQ(form.MouseCapture(), nullptr);
  EXPECT_EQ(form.Drill.EntryStage, 1);
}

}  // namespace
