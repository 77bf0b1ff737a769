// The real window on the offscreen platform, driven by simulated input: key
// preview, focus and tab order, the keypad cover, the kept canvas, repaints
// of changed controls, the widgets' two-way sync, timers and error reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "app/Form1.h"
#include "qt/Fonts.h"
#include "qt/FormWindow.h"
#include "vcl/FontNames.h"

namespace {

using app::TForm1;

const QColor WindowGreen(0, 128, 0);

class FormWindowTest : public ::testing::Test {
 protected:
  FormWindowTest() : window(form) { window.setTimersRunning(false); }

  void showAndActivate() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  QImage grab() {
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Pixels in a rectangle that are not the window's green.
  static int notGreen(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        count += image.pixelColor(x, y) != WindowGreen;
    return count;
  }

  template <class W = QWidget>
  W* widget(const vcl::TControl& control) {
    return dynamic_cast<W*>(window.widgetOf(control));
  }

  TForm1 form;
  qtui::FormWindow window;
};

TEST_F(FormWindowTest, CaptionSizeAndColour) {
  EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("ドリモ ")));
  EXPECT_EQ(window.size(), QSize(826, 688));
  const QImage image = grab();
  EXPECT_EQ(image.size(), QSize(826, 688));
  for (QPoint empty : {QPoint(5, 100), QPoint(300, 300), QPoint(820, 600)})
    EXPECT_EQ(image.pixelColor(empty), WindowGreen) << empty.x() << "," << empty.y();
}

TEST_F(FormWindowTest, LayoutFontsFindJapaneseFaces) {
  struct Case {
    const char* name;
    const char* face;
  };
  for (Case c : {Case{vcl::FontPGothic, "BIZ UDPGothic"}, Case{vcl::FontGothic, "BIZ UDGothic"},
                 Case{vcl::FontDigits, "Klee One"}}) {
    vcl::TFont font;
    font.SetName(c.name);
    font.SetHeight(-12);
    EXPECT_EQ(QFontInfo(qtui::toQFont(font)).family(), c.face) << c.name;
  }
  // Every character of the hint has a glyph: no empty boxes.
  const QFontMetrics metrics(qtui::toQFont(form.Label18.Font()));
  for (QChar ch : QString::fromStdString(form.Label18.Caption()))
    EXPECT_TRUE(metrics.inFont(ch)) << int{ch.unicode()};
}

TEST_F(FormWindowTest, FontHeightsArePixelsOfEmOrOfTheCell) {
  vcl::TFont font;
  font.SetName(vcl::FontDigits);
  font.SetHeight(-48);
  EXPECT_EQ(qtui::toQFont(font).pixelSize(), 48);
  font.SetHeight(40);  // the face's typographic cell: ascent plus descent
  EXPECT_NEAR(qtui::cellHeight(qtui::toQFont(font)), 40, 1);
}

TEST_F(FormWindowTest, LabelsTakeTheSizeOfTheirTextAndStayInTheWindow) {
  EXPECT_GT(form.Label18.Width(), 300);
  EXPECT_GT(form.Label18.Height(), 8);
  EXPECT_LE(form.Label20.Left() + form.Label20.Width(), form.ClientWidth());
  form.Label13.SetCaption("ＯＫ!");
  window.sync();
  const int before = form.Label13.Width();
  form.Label13.SetCaption("ＯＫ!ＯＫ!");
  window.sync();
  EXPECT_GT(form.Label13.Width(), before);
}

TEST_F(FormWindowTest, EditBoxesFitTheirHeightToTheirFontAndShowTextFromItsStart) {
  EXPECT_EQ(form.Edit1.Height(), 27);  // the layout's heights follow the same rule
  EXPECT_EQ(form.Edit2.Height(), 20);
  window.dispatch([&] {
    form.Edit4.Font().SetSize(18);
    form.Edit4.SetText("100%");
    form.Edit4.SetVisible(true);
  });
  EXPECT_EQ(form.Edit4.Height(), 24 + 8);
  auto* edit = widget<QLineEdit>(form.Edit4);
  EXPECT_EQ(edit->height(), 32);
  EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(FormWindowTest, KeyReachesTheFormBeforeTheFocusedEditAndThenTheEdit) {
  showAndActivate();
  auto* edit = widget<QLineEdit>(form.Edit1);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  struct Seen {
    char key;
    QString editText;
  };
  std::vector<Seen> seen;
  char replaceWith = -1;  // −1: leave the key as it is
  form.OnKeyPress = [&](vcl::TObject*, char& key) {
    seen.push_back({key, edit->text()});
    if (replaceWith >= 0) key = replaceWith;
  };

  QTest::keyClicks(edit, "7c");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].key, '7');
  EXPECT_EQ(seen[0].editText, "");  // the form saw it first
  EXPECT_EQ(seen[1].key, 'c');
  EXPECT_EQ(seen[1].editText, "7");
  EXPECT_EQ(edit->text(), "7c");
  EXPECT_EQ(form.Edit1.Text(), "7c");  // and the typing reached the control

  // A handler that takes the key keeps it from the edit.
  replaceWith = 0;
  QTest::keyClick(edit, '5');
  EXPECT_EQ(seen.back().key, '5');
  EXPECT_EQ(edit->text(), "7c");

  // Tab, arrows and characters beyond one byte never reach the handler.
  seen.clear();
  QTest::keyClick(edit, Qt::Key_Left);
  QTest::keyClick(edit, Qt::Key_A, Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("あ"), Qt::NoModifier);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, 'a');
}

TEST_F(FormWindowTest, DigitsTypedOnTheWindowRunTheDrill) {
  showAndActivate();
  QTest::mouseClick(widget<QPushButton>(form.Button29), Qt::LeftButton);
  ASSERT_EQ(form.Drill.CurrentNo, 1);
  ASSERT_EQ(form.Drill.EntryStage, 1);
  QTest::keyClick(QApplication::focusWidget(), '4');
  EXPECT_EQ(form.Drill.EntryStage, 2);
  EXPECT_EQ(form.Drill.EnteredQuotient, 4);
  // Input methods stay out of the way of digits.
  EXPECT_FALSE(window.testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(widget(form.Edit1)->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(FormWindowTest, ShiftCapsLockCAndBackspaceTakeADigitBack) {
  showAndActivate();
  QTest::mouseClick(widget<QPushButton>(form.Button29), Qt::LeftButton);
  ASSERT_EQ(form.Drill.CurrentNo, 1);
  const std::function<void()> takeBack[] = {
      [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ShiftModifier); },
      [] { QTest::keyClick(QApplication::focusWidget(), 'C'); },  // Caps Lock on
      [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); },
  };
  for (std::size_t i = 0; i < std::size(takeBack); ++i) {
    QTest::keyClick(QApplication::focusWidget(), '4');
    ASSERT_EQ(form.Drill.EntryStage, 2) << i;
    takeBack[i]();
    EXPECT_EQ(form.Drill.EntryStage, 1) << i;
    EXPECT_EQ(form.Drill.EnteredQuotient, 0) << i;
  }
}

TEST_F(FormWindowTest, FocusStartsOnButton29AndTabFollowsTabOrder) {
  showAndActivate();
  auto* radio = widget(form.RadioGroup1);
  const std::vector<QWidget*> expected = {
      widget(form.Button29), widget(form.Button30),
      widget(form.Button31), radio->findChildren<QRadioButton*>().at(3),
      widget(form.Edit1),    widget(form.Button29)};
  EXPECT_EQ(QApplication::focusWidget(), expected[0]);
  for (std::size_t i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "tab " << i;
  }
}

// Hidden controls get their widgets when first shown: in their state, in
// their place in the tab chain, children with their container.
TEST_F(FormWindowTest, HiddenControlsGetTheirWidgetsWhenFirstShown) {
  showAndActivate();
  EXPECT_NE(window.findChild<QPushButton*>("Button29"), nullptr);
  EXPECT_EQ(window.findChild<QPushButton*>("Button32"), nullptr);
  EXPECT_EQ(window.findChild<QCheckBox*>("CheckBox1"), nullptr);  // in the hidden group box

  window.dispatch([&] {
    form.CheckBox2.SetChecked(false);
    form.GroupBox1.SetVisible(true);
  });
  auto* first = window.findChild<QCheckBox*>("CheckBox1");
  auto* second = window.findChild<QCheckBox*>("CheckBox2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->isChecked());
  EXPECT_FALSE(second->isChecked());
  EXPECT_EQ(first->text(), QString::fromStdString(form.CheckBox1.Caption()));
  EXPECT_EQ(window.findChild<QPushButton*>("Button32"), nullptr);  // still hidden

  widget(form.Button29)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), first);  // the group box comes second in tab order
}

TEST_F(FormWindowTest, CoverTakesKeypadClicksUntilADrillStarts) {
  showAndActivate();
  int keyClicks = 0;
  auto counted = form.Image44.OnClick;
  form.Image44.OnClick = [&](vcl::TObject* sender) {
    ++keyClicks;
    counted(sender);
  };
  const QPoint keyOne(600, 330);
  const QImage keyLook = grab().copy(560, 296, 73, 65);

  QTest::mouseClick(&window, Qt::LeftButton, {}, keyOne);
  EXPECT_EQ(keyClicks, 0);
  EXPECT_EQ(form.Drill.EntryStage, 0);

  QTest::mouseClick(widget<QPushButton>(form.Button29), Qt::LeftButton);
  ASSERT_FALSE(form.Image64.Visible());
  EXPECT_NE(grab().copy(560, 296, 73, 65), keyLook);  // the key itself shows now

  // Pressed, the key shows its twin; released over it, the digit is entered.
  QTest::mousePress(&window, Qt::LeftButton, {}, keyOne);
  EXPECT_EQ(form.Image44.Picture(), form.Image53.Picture());
  QTest::mouseRelease(&window, Qt::LeftButton, {}, keyOne);
  EXPECT_EQ(keyClicks, 1);
  EXPECT_EQ(form.Drill.EnteredQuotient, 1);
  EXPECT_EQ(form.Drill.EntryStage, 2);
}

TEST_F(FormWindowTest, CanvasSurvivesRepaintsAndHiding) {
  showAndActivate();
  form.Canvas.Pen.Color = vcl::clYellow;
  form.Canvas.Rectangle(20, 160, 60, 190);
  form.Canvas.TextOut(40, 200, "8÷2=4");
  const QRect drawn(20, 160, 120, 60);
  const QImage before = grab();
  EXPECT_GT(notGreen(before, QRect(40, 200, 40, 12)), 20);     // text
  EXPECT_EQ(before.pixelColor(20, 160), QColor(255, 255, 0));  // outline corner
  EXPECT_EQ(before.pixelColor(59, 189), QColor(255, 255, 0));  // right − 1, bottom − 1
  EXPECT_EQ(before.pixelColor(60, 190), WindowGreen);          // right, bottom: outside
  EXPECT_EQ(before.pixelColor(40, 175), QColor(0, 128, 0));    // brush inside

  window.repaint();
  window.hide();
  window.showMinimized();
  window.showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(grab().copy(drawn), before.copy(drawn));
}

TEST_F(FormWindowTest, ChangedControlsAreRepaintedAfterTheEvent) {
  showAndActivate();
  const QRect okArea(720, 112, 40, 20);
  EXPECT_EQ(notGreen(grab(), okArea), 0);
  window.dispatch([&] {
    form.Label13.SetCaption("ＯＫ!");
    form.Label13.SetVisible(true);
  });
  EXPECT_GT(notGreen(grab(), okArea), 10);
  window.dispatch([&] { form.Label13.SetVisible(false); });
  EXPECT_EQ(notGreen(grab(), okArea), 0);

  // Changes made outside an event show on the next turn of the loop.
  form.Edit1.SetText("12");
  QApplication::processEvents();
  EXPECT_EQ(widget<QLineEdit>(form.Edit1)->text(), "12");
}

TEST_F(FormWindowTest, RadioGroupWritesTheChoiceBackAndFollowsTheModel) {
  showAndActivate();
  const auto buttons = widget(form.RadioGroup1)->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 4);
  EXPECT_TRUE(buttons[3]->isChecked());
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  EXPECT_EQ(form.RadioGroup1.ItemIndex(), 0);
  form.RadioGroup1.SetItemIndex(2);
  window.sync();
  EXPECT_TRUE(buttons[2]->isChecked());
  EXPECT_FALSE(buttons[0]->isChecked());
}

TEST_F(FormWindowTest, HiddenButtonsCannotBeClicked) {
  showAndActivate();
  int clicks = 0;
  form.Button32.OnClick = [&](vcl::TObject*) { ++clicks; };
  auto* step = widget<QPushButton>(form.Button32);
  ASSERT_NE(step, nullptr);
  EXPECT_FALSE(step->isVisible());
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(260, 380));  // where it would be
  EXPECT_EQ(clicks, 0);
}

TEST_F(FormWindowTest, TimersTickPreciselyEveryInterval) {
  const auto timers = window.findChildren<QTimer*>();
  ASSERT_EQ(timers.size(), 2);
  for (const QTimer* timer : timers) {
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
  }
  int ticks = 0;
  form.Timer1.OnTimer = [&](vcl::TObject*) { ++ticks; };
  window.setTimersRunning(true);
  QTest::qWait(1050);
  EXPECT_GE(ticks, 5);  // loose: a loaded machine may lose some
  EXPECT_LE(ticks, 11);
}

TEST_F(FormWindowTest, TheAdvanceTimerNeverCatchesUpOnALateTick) {
  // A slow tick (a loaded machine) must not be followed by early ones: the
  // advance delay counts these ticks and may never come out short. From the
  // end of one tick to the start of the next is always a whole interval.
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> ticks;
  form.Timer1.OnTimer = [&](vcl::TObject*) {
    const auto start = Clock::now();
    if (ticks.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ticks.emplace_back(start, Clock::now());
  };
  window.setTimersRunning(true);
  const bool ticked = QTest::qWaitFor([&] { return ticks.size() >= 5; }, 5000);
  window.setTimersRunning(false);
  ASSERT_TRUE(ticked);
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i].first - ticks[i - 1].second, std::chrono::milliseconds(99)) << "tick " << i;
}

TEST_F(FormWindowTest, ErrorsAreReportedAndTheProgramGoesOn) {
  showAndActivate();
  window.dispatch([] { throw vcl::EPrinter("プリンタがありません"); });
  QApplication::processEvents();
  const auto boxes = window.findChildren<QMessageBox*>();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0]->text(), "プリンタがありません");
  EXPECT_TRUE(boxes[0]->isVisible());
  window.dispatch([] { throw vcl::EPrinter("二つ目"); });
  EXPECT_EQ(window.findChildren<QMessageBox*>().size(), 1);  // one box, newest message
  EXPECT_EQ(boxes[0]->text(), "二つ目");
}

TEST_F(FormWindowTest, ClosingTheWindowMidDrillEndsTheProgramAtOnce) {
  showAndActivate();
  window.setTimersRunning(true);
  QTest::mouseClick(widget<QPushButton>(form.Button31), Qt::LeftButton);
  ASSERT_EQ(form.Drill.ClockState, core::ClockRunning);
  window.dispatch([] { throw vcl::EPrinter("プリンタがありません"); });  // a box is open too
  QTimer::singleShot(0, &window, [this] { window.close(); });
  QTimer::singleShot(5000, [] { QApplication::exit(1); });  // should it hang
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
