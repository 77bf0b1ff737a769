// The fill-in times-table sheet: the blank factor drawn for each fact, its
// box on the question sheet and its frame on the answer sheet, the flags
// kept in Remainder, and what a page that breaks off leaves behind.
#include <cstdint>

#include "SheetFixture.h"
#include "vcl/FontNames.h"

namespace worksheet_test {
namespace {

using vcl::FontDigits;
using vcl::FontGothic;
using Kind = vcl::TCanvasOp::Kind;

// The generator state whose next RandomFraction is exactly 0.5; the draw
// after it is 0.5 + 2^−32, and the one after that is above 0.5 too.
std::uint32_t stateBeforeOneHalf() {
  const std::uint32_t a = 134775813u;
  std::uint32_t inverse = a;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  return (0x80000000u - 1u) * inverse;
}

struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << b.left << ',' << b.top << ' ' << b.right << ',' << b.bottom;
}

class FillInSheetTest : public SheetFixture {
 protected:
  // Cell 184, columns 1200 apart, first item 184 div 3 = 61 into its column,
  // rows 299 apart from 340, digits 184 pixels.
  FillInSheetTest() {
    layOut(21, 4, 1, 6);
    auto& p = form->Tables.Problems;
    p[0] = {3, 4, 12, 9};  // 3 × 4 = 12, Remainder not yet a flag
    p[1] = {7, 8, 56, 9};
    p[2] = {2, 5, 10, 9};
    form->Sheet.PrintCount = 3;
    form->CheckBox12.SetChecked(false);
    form->Rng.RandomState = stateBeforeOneHalf();
  }
};

TEST_F(FillInSheetTest, BlankFactorsAreBoxedAndTheirAnswersFramedFivePixelsInside) {
  form->CheckBox13.SetChecked(true);
  form->Button2Click(nullptr);
  const auto jobs = printer.endedJobs();
  ASSERT_EQ(jobs.size(), 2u);

  // r = 0.5 blanks the row of fact 0; r just above blanks the multiplier.
  EXPECT_EQ(form->Tables.Problems[0].Remainder, 0);
  EXPECT_EQ(form->Tables.Problems[1].Remainder, 1);
  EXPECT_EQ(form->Tables.Problems[2].Remainder, 1);

  const std::vector<Text> question = {
      {"×", 245, 340, FontGothic},   {"4", 429, 340, FontDigits},   {"＝", 613, 340, FontGothic},
      {"12", 797, 340, FontDigits},  {"7", 1261, 340, FontDigits},  {"×", 1445, 340, FontGothic},
      {"＝", 1813, 340, FontGothic}, {"56", 1997, 340, FontDigits}, {"2", 2461, 340, FontDigits},
      {"×", 2645, 340, FontGothic},  {"＝", 3013, 340, FontGothic}, {"10", 3197, 340, FontDigits}};
  EXPECT_EQ(textsOf(*jobs[0]), question);

  std::vector<Box> boxes;
  for (const auto* op : opsOfKind(*jobs[0], Kind::Rectangle))
    boxes.push_back({op->x1, op->y1, op->x2, op->y2});
  // Around the row at X0, or the multiplier at X0 + 2c: X − 20 … X + 184 + 10.
  const std::vector<Box> expectedBoxes = {
      {41, 325, 255, 539}, {1609, 325, 1823, 539}, {2809, 325, 3023, 539}};
  EXPECT_EQ(boxes, expectedBoxes);
  // Each box comes right after its fact's texts, so its inside covers them.
  EXPECT_EQ(jobs[0]->page.ops[4].kind, Kind::Rectangle);

  const auto answerTexts = textsOf(*jobs[1]);
  ASSERT_EQ(answerTexts.size(), 15u);
  EXPECT_EQ(answerTexts[0], (Text{"3", 61, 340, FontDigits}));
  EXPECT_EQ(answerTexts[2], (Text{"4", 429, 340, FontDigits}));

  const auto lines = opsOfKind(*jobs[1], Kind::Line);
  ASSERT_EQ(lines.size(), 12u);
  for (std::size_t fact = 0; fact < 3; ++fact) {
    const Box& box = expectedBoxes[fact];
    const Box frame = {box.left + 5, box.top + 5, box.right - 5, box.bottom - 5};
    const auto* const* l = &lines[4 * fact];
    EXPECT_EQ((Box{l[0]->x1, l[0]->y1, l[0]->x2, l[0]->y2}),
              (Box{frame.left, frame.top, frame.right, frame.top}));
    EXPECT_EQ((Box{l[1]->x2, l[1]->y2, l[2]->x2, l[2]->y2}),
              (Box{frame.right, frame.bottom, frame.left, frame.bottom}));
    EXPECT_EQ((Box{l[3]->x1, l[3]->y1, l[3]->x2, l[3]->y2}),
              (Box{frame.left, frame.bottom, frame.left, frame.top}));
  }
}

TEST_F(FillInSheetTest, FlagsAreWrittenWithoutAnAnswerSheet) {
  form->Button2Click(nullptr);
  EXPECT_EQ(printer.endedJobs().size(), 1u);
  EXPECT_EQ(form->Tables.Problems[0].Remainder, 0);
  EXPECT_EQ(form->Tables.Problems[1].Remainder, 1);
  EXPECT_EQ(form->Tables.Problems[3].Remainder, 0);  // not printed, not touched
}

TEST_F(FillInSheetTest, NothingToPrintChangesNoRecord) {
  form->Sheet.PrintCount = 0;
  form->CheckBox13.SetChecked(true);
  const auto problems = form->Tables.Problems;
  form->Button2Click(nullptr);
  ASSERT_EQ(printer.endedJobs().size(), 2u);
  EXPECT_TRUE(printer.endedJobs()[0]->page.ops.empty());
  EXPECT_TRUE(printer.endedJobs()[1]->page.ops.empty());
  EXPECT_EQ(form->Tables.Problems, problems);
}

// Five operations per fact: the page fails at fact 2's "＝".
TEST_F(FillInSheetTest, PageThatBreaksOffKeepsTheFlagsWrittenSoFar) {
  printer.FailAfterOps = 12;
  EXPECT_NE(click(&app::TForm1::Button2Click), "");
  EXPECT_EQ(form->Tables.Problems[0].Remainder, 0);
  EXPECT_EQ(form->Tables.Problems[1].Remainder, 1);
  EXPECT_EQ(form->Tables.Problems[2].Remainder, 9);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].state, vcl::TPrinterRecorder::Job::State::Aborted);
  EXPECT_FALSE(form->Printer.Printing());
}

TEST_F(FillInSheetTest, WithoutAPrinterNothingChanges) {
  form->Printer.SetBackend(nullptr);
  const auto problems = form->Tables.Problems;
  const std::uint32_t state = form->Rng.RandomState;
  EXPECT_NE(click(&app::TForm1::Button2Click), "");
  EXPECT_EQ(form->Tables.Problems, problems);
  EXPECT_EQ(form->Rng.RandomState, state);
}

TEST_F(FillInSheetTest, EightyOneFactPresetEndsWithOneFactInTheTwentyFirstRow) {
  form->CheckBox13.SetChecked(true);
  form->Button4Click(nullptr);
  const auto jobs = printer.endedJobs();
  ASSERT_EQ(jobs.size(), 2u);
  const int lastRowY = 20 * 299 + 340;
  int textsInLastRow = 0;
  for (const Text& t : textsOf(*jobs[0])) {
    if (t.y != lastRowY) continue;
    ++textsInLastRow;
    EXPECT_LT(t.x, 1200) << t;  // first column
  }
  EXPECT_EQ(textsInLastRow, 4);  // one factor, "×", "＝", the product
  EXPECT_EQ(opsOfKind(*jobs[0], Kind::Rectangle).size(), 81u);
  for (int k = 0; k < 81; ++k) {
    const auto& p = form->Tables.Problems[k];
    EXPECT_TRUE(p.Remainder == 0 || p.Remainder == 1);
    EXPECT_EQ(p.Dividend, p.Divisor * p.Quotient);
  }
}

}  // namespace
}  // namespace worksheet_test
