// Every text the window shows is whole inside its control, with the real
// fonts on the offscreen platform, in the states a drill can end in: rates
// from 0% to 100%, 0 to 99 wrong answers, times up to 99 分 59 秒 and problem
// numbers up to 100.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <string>

#include "app/Form1.h"
#include "qt/Fonts.h"
#include "qt/FormWindow.h"
#include "qt/GraphicControls.h"

namespace {

struct Ending {
  const char* name;
  int itemIndex;       // 10, 20, 50 or 100 problems
  int missedProblems;  // problems answered after one wrong quotient
  int clockTicks;      // how long the drill took, in tenths of a second
  const char* firstTry;
  const char* wrong;
  const char* rate;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class TextFitTest : public ::testing::TestWithParam<Ending> {
 protected:
  TextFitTest() {
    window.setTimersRunning(false);
    window.show();
  }

  // Runs a whole drill on the form; the window catches up afterwards.
  void runDrill(const Ending& e) {
    form.RadioGroup1.SetItemIndex(e.itemIndex);
    form.Button31Click(&form.Button31);
    for (int i = 0; i < e.clockTicks; ++i) form.Timer2Timer(&form.Timer2);
    while (true) {
      const core::TProblem& p = form.Tables.Problems[form.Drill.CurrentNo - 1];
      const char right = static_cast<char>('0' + p.Quotient);
      if (form.Drill.CurrentNo <= e.missedProblems) {
        form.KeyPress(static_cast<char>('0' + (p.Quotient + 1) % 10));
        form.KeyPress('c');
      }
      form.KeyPress(right);
      if (form.Drill.CurrentNo == form.Drill.DrillSize) break;
      for (int i = 0; i < 6; ++i) form.Timer1Timer(&form.Timer1);
    }
    form.Timer2Timer(&form.Timer2);
    window.dispatch([] {});
    QApplication::processEvents();
  }

  // A label is painted by the window: its glyphs must show whole inside its
  // box, and the box lie inside the window and clear of every shown widget.
  void expectLabelWhole(const vcl::TLabel& label, const QImage& screen) {
    const QRect box(label.Left(), label.Top(), label.Width(), label.Height());
    EXPECT_TRUE(screen.rect().contains(box)) << label.Name();
    for (const vcl::TControl* other : form.Controls()) {
      if (!other->IsWindowed() || !other->Visible()) continue;
      const QRect covered(other->Left(), other->Top(), other->Width(), other->Height());
      EXPECT_FALSE(covered.intersects(box)) << label.Name() << " runs under " << other->Name();
    }
    const QColor ink = qtui::toQColor(label.Font().Color());
    expectInkWhole(screen.copy(box), qtui::labelFont(label), label.Caption(), ink,
                   qtui::toQColor(label.Color()), label.Name());
  }

  // An edit box shows its text in its own widget, inside its border.
  void expectEditWhole(const vcl::TEdit& edit) {
    auto* line = qobject_cast<QLineEdit*>(window.widgetOf(edit));
    ASSERT_NE(line, nullptr);
    const QImage shown = line->grab().toImage();
    const QRect inside = shown.rect().adjusted(2, 2, -2, -2);
    const QRect seen = expectInkWhole(shown.copy(inside), line->font(), edit.Text(),
                                      line->palette().color(QPalette::Text),
                                      line->palette().color(QPalette::Base), edit.Name());
    EXPECT_TRUE(seen.left() > 0 && seen.top() > 0 && seen.right() < inside.width() - 1 &&
                seen.bottom() < inside.height() - 1)
        << edit.Name() << " \"" << edit.Text() << "\" touches the border";
  }

  // The glyphs seen must be as wide and as high as the same text drawn
  // freely in the same font and colours. Returns where they were seen.
  static QRect expectInkWhole(const QImage& shown, const QFont& font, const std::string& text,
                              const QColor& ink, const QColor& background,
                              const std::string& name) {
    const QRect seen = inkOf(shown, ink);
    const QFontMetrics metrics(font);
    QImage free(metrics.horizontalAdvance(QString::fromStdString(text)) + 40, metrics.height() + 40,
                QImage::Format_RGB32);
    free.fill(background);
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPoint(20, 20 + metrics.ascent()), QString::fromStdString(text));
    painter.end();
    const QRect whole = inkOf(free, ink);

    const std::string what = name + " \"" + text + "\"";
    EXPECT_FALSE(whole.isEmpty()) << what;
    EXPECT_GE(seen.width(), whole.width() - 1) << what << " cut off at a side";
    EXPECT_GE(seen.height(), whole.height() - 1) << what << " cut off at the top or bottom";
    return seen;
  }

  // The pixels close to the colour the text is drawn in.
  static QRect inkOf(const QImage& image, const QColor& ink) {
    QRect found;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - ink.red()) < 48 && std::abs(c.green() - ink.green()) < 48 &&
            std::abs(c.blue() - ink.blue()) < 48)
          found |= QRect(x, y, 1, 1);
      }
    return found;
  }

  // A button or a radio item draws its caption in its contents, clipped.
  static void expectCaptionWhole(QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    const QRect contents = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(button.font());
    EXPECT_LE(metrics.horizontalAdvance(button.text()), contents.width())
        << button.text().toStdString();
    EXPECT_LE(metrics.height(), contents.height()) << button.text().toStdString();
  }

  app::TForm1 form;
  qtui::FormWindow window{form};
};

TEST_P(TextFitTest, EveryTextShowsWhole) {
  const Ending& e = GetParam();
  runDrill(e);
  ASSERT_EQ(form.Edit2.Text(), e.firstTry);
  ASSERT_EQ(form.Edit3.Text(), e.wrong);
  ASSERT_EQ(form.Edit4.Text(), e.rate);

  const QImage screen = window.grab().toImage();
  for (const vcl::TControl* control : form.Controls()) {
    if (!control->Visible()) continue;
    if (auto* label = dynamic_cast<const vcl::TLabel*>(control); label && !label->Caption().empty())
      expectLabelWhole(*label, screen);
    if (auto* edit = dynamic_cast<const vcl::TEdit*>(control); edit && !edit->Text().empty())
      expectEditWhole(*edit);
  }
  // Buttons and the choice of problem count need no more room than they have.
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&window)) expectCaptionWhole(*button);
}

INSTANTIATE_TEST_SUITE_P(
    Drill, TextFitTest,
    ::testing::Values(Ending{"AllRightQuickly", 0, 0, 0, "10", "0", "100%"},
                      Ending{"ThirtyFivePercent", 1, 13, 1234, "7", "13", "35%"},
                      Ending{"NoneAtTheFirstTry", 0, 10, 599, "0", "10", "0%"},
                      Ending{"HundredAllRight", 3, 0, 36000, "100", "0", "100%"},
                      Ending{"NinetyNineWrongInNinetyNineMinutes", 3, 99, 59999, "1", "99", "1%"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
