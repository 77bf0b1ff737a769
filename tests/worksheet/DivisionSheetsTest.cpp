// The division worksheets: where every item of a problem lands on the
// question and the answer sheet, the name field, the digit height, and
// what a failing printer or an impossible grid leaves behind.
#include <climits>

#include "SheetFixture.h"
#include "vcl/FontNames.h"

namespace worksheet_test {
namespace {

using vcl::FontDigits;
using vcl::FontGothic;

class DivisionSheetsTest : public SheetFixture {
 protected:
  // Window layout: cell 184 (half 92), columns 1600 apart, rows 190 apart
  // from 340, digits 179 pixels.
  DivisionSheetsTest() {
    layOut(33, 3, 1, 8);
    auto& p = form->Tables.Problems;
    p[0] = {3, 3, 9, 0};   // one digit, even
    p[1] = {7, 7, 53, 4};  // two digits, remainder
    p[2] = {2, 3, 7, 1};   // one digit, remainder
    p[3] = {5, 2, 10, 0};  // two digits, even
    form->Sheet.PrintCount = 4;
  }
};

TEST_F(DivisionSheetsTest, QuestionAndAnswerSheetPlaceEveryItem) {
  form->CheckBox13.SetChecked(true);
  form->Button11Click(nullptr);
  const auto jobs = printer.endedJobs();
  ASSERT_EQ(jobs.size(), 2u);

  const std::vector<Text> question = {{"名前（", 1600, 89, FontGothic},
                                      {"）", 4617, 89, FontGothic},
                                      // 9 ÷ 3 ＝ at column 0: the one-digit dividend half a cell in
                                      {"9", 92, 340, FontDigits},
                                      {"÷", 276, 340, FontGothic},
                                      {"3", 460, 340, FontDigits},
                                      {"＝", 644, 340, FontGothic},
                                      // 53 ÷ 7 ＝ _ … at column 1
                                      {"53", 1600, 340, FontDigits},
                                      {"÷", 1876, 340, FontGothic},
                                      {"7", 2060, 340, FontDigits},
                                      {"＝", 2244, 340, FontGothic},
                                      {"…", 2612, 340, FontGothic},
                                      // 7 ÷ 2 ＝ _ … at column 2
                                      {"7", 3292, 340, FontDigits},
                                      {"÷", 3476, 340, FontGothic},
                                      {"2", 3660, 340, FontDigits},
                                      {"＝", 3844, 340, FontGothic},
                                      {"…", 4212, 340, FontGothic},
                                      // 10 ÷ 5 ＝ in the second row
                                      {"10", 0, 530, FontDigits},
                                      {"÷", 276, 530, FontGothic},
                                      {"5", 460, 530, FontDigits},
                                      {"＝", 644, 530, FontGothic}};
  EXPECT_EQ(textsOf(*jobs[0]), question);

  const std::vector<Text> answer = {
      {"9", 92, 340, FontDigits},    {"÷", 276, 340, FontGothic},  {"3", 460, 340, FontDigits},
      {"＝", 644, 340, FontGothic},  {"3", 828, 340, FontDigits},  //
      {"53", 1600, 340, FontDigits}, {"÷", 1876, 340, FontGothic}, {"7", 2060, 340, FontDigits},
      {"＝", 2244, 340, FontGothic}, {"7", 2428, 340, FontDigits}, {"…", 2612, 340, FontGothic},
      {"4", 2796, 340, FontDigits},  //
      {"7", 3292, 340, FontDigits},  {"÷", 3476, 340, FontGothic}, {"2", 3660, 340, FontDigits},
      {"＝", 3844, 340, FontGothic}, {"3", 4028, 340, FontDigits}, {"…", 4212, 340, FontGothic},
      {"1", 4396, 340, FontDigits},  //
      {"10", 0, 530, FontDigits},    {"÷", 276, 530, FontGothic},  {"5", 460, 530, FontDigits},
      {"＝", 644, 530, FontGothic},  {"2", 828, 530, FontDigits}};
  EXPECT_EQ(textsOf(*jobs[1]), answer);
  EXPECT_EQ(form->Sheet.PenX, 1196);  // one cell past the free remainder cell
  EXPECT_EQ(form->Sheet.PenY, 530);
}

TEST_F(DivisionSheetsTest, RemainderIsDecidedByTheNumbersNotTheField) {
  form->Tables.Problems[0] = {7, 8, 56, 3};  // even division, stray remainder field
  form->Sheet.PrintCount = 1;
  form->CheckBox12.SetChecked(false);
  form->CheckBox13.SetChecked(true);
  form->Button11Click(nullptr);
  for (const auto* job : printer.endedJobs())
    for (const Text& t : textsOf(*job)) EXPECT_NE(t.text, "…");
  EXPECT_EQ(textsOf(*printer.endedJobs()[1]).back().text, "8");
}

// 179 pixels at 600 pixels per inch are 21 points: capped at 20 on both
// sheets; the name field keeps its own height.
TEST_F(DivisionSheetsTest, DigitsAboveTwentyPointsPrintAtTwenty) {
  form->CheckBox13.SetChecked(true);
  form->Button11Click(nullptr);
  const auto jobs = printer.endedJobs();
  ASSERT_EQ(jobs.size(), 2u);
  const auto& question = jobs[0]->page.ops;
  EXPECT_EQ(question[0].font.Height(), 170);  // top margin div 2
  for (std::size_t i = 2; i < question.size(); ++i) EXPECT_EQ(question[i].font.Size(), 20);
  for (const auto& op : jobs[1]->page.ops) EXPECT_EQ(op.font.Size(), 20);
}

TEST_F(DivisionSheetsTest, NameFieldOfFewRowsStaysAsHighAsWithTwenty) {
  for (int rows : {20, 5, 1}) {
    layOut(rows, 1, 1, 8);
    form->Button11Click(nullptr);
    const auto& name = printer.endedJobs().back()->page.ops.at(0);
    ASSERT_EQ(name.text, "名前（");
    EXPECT_EQ(name.font.Height(), form->Sheet.PageHeight / 40) << rows;
  }
}

TEST_F(DivisionSheetsTest, DigitsOfTwentyPointsOrLessKeepTheirPixelHeight) {
  layOut(22, 4, 1, 7);  // 160 pixels, 19 points
  form->Button11Click(nullptr);
  for (const auto* op : opsOfKind(*printer.endedJobs()[0], vcl::TCanvasOp::Kind::TextOut))
    if (op->text != "名前（" && op->text != "）") {
      EXPECT_EQ(op->font.Height(), 160);
    }
}

TEST_F(DivisionSheetsTest, EmptySheetsAndNoNameField) {
  form->Sheet.PrintCount = 0;
  form->CheckBox13.SetChecked(true);
  form->Button11Click(nullptr);
  ASSERT_EQ(printer.endedJobs().size(), 2u);
  EXPECT_EQ(textsOf(*printer.endedJobs()[0]).size(), 2u);  // the name field alone
  EXPECT_TRUE(printer.endedJobs()[1]->page.ops.empty());

  form->CheckBox12.SetChecked(false);
  form->CheckBox13.SetChecked(false);
  form->Sheet.PrintCount = 1;
  form->Button11Click(nullptr);
  ASSERT_EQ(printer.endedJobs().size(), 3u);
  EXPECT_EQ(textsOf(*printer.endedJobs()[2]).front(), (Text{"9", 92, 340, FontDigits}));
}

TEST_F(DivisionSheetsTest, HardSheetPrintsFromTheHardList) {
  form->Button14Click(nullptr);
  form->Sheet.PrintCount = 100;
  form->Button15Click(nullptr);
  const auto texts = textsOf(*printer.endedJobs()[0]);
  // Entry 1, 60 ÷ 9 = 6 … 6, first after the name field.
  EXPECT_EQ(texts[2], (Text{"60", 0, 340, FontDigits}));
  EXPECT_EQ(texts[4], (Text{"9", 460, 340, FontDigits}));
}

// Slots past the built list hold 0 ÷ 0: printed, never divided by. A count
// beyond the table stops at its end.
TEST_F(DivisionSheetsTest, EmptySlotsAndCountsBeyondTheTable) {
  form->CheckBox13.SetChecked(true);
  form->Sheet.PrintCount = 600;
  layOut(200, 3, 1, 8);
  form->Button11Click(nullptr);
  form->Sheet.PrintCount = 101;
  form->Button15Click(nullptr);
  const auto jobs = printer.endedJobs();
  ASSERT_EQ(jobs.size(), 4u);
  EXPECT_EQ(opsOfKind(*jobs[0], vcl::TCanvasOp::Kind::TextOut).size(), 2u + 4 + 5 + 5 + 4 * 497);
  EXPECT_EQ(opsOfKind(*jobs[2], vcl::TCanvasOp::Kind::TextOut).size(), 2u + 4 * 100);
}

TEST_F(DivisionSheetsTest, NinetyProblemPresetPrintsItsTwentyThirdRowInTheMargin) {
  form->Button9Click(nullptr);
  const worksheet::WorksheetState& s = form->Sheet;
  ASSERT_EQ(s.RowPitch, 285);
  // Problem 88 in the first column, 89 in the second, 4 items each.
  std::vector<Text> lastRow;
  for (const Text& t : textsOf(*printer.endedJobs()[0]))
    if (t.y == 22 * 285 + 340) lastRow.push_back(t);
  ASSERT_EQ(lastRow.size(), 8u);
  EXPECT_EQ(lastRow[3], (Text{"＝", 3 * 160 + 80, 6610, FontGothic}));
  EXPECT_EQ(lastRow[7], (Text{"＝", 1200 + 3 * 160 + 80, 6610, FontGothic}));
}

TEST_F(DivisionSheetsTest, PrinterFailuresEndTheClickAndDropTheJob) {
  struct Case {
    const char* what;
    bool noPrinter;
    int failBeginAt, failAfterOps;
    std::size_t endedJobs;
  };
  const Case cases[] = {
      {"no printer", true, -1, -1, 0},
      {"question sheet cannot start", false, 0, -1, 0},
      {"answer sheet cannot start", false, 1, -1, 1},
      {"page breaks off", false, -1, 7, 0},
  };
  for (const Case& c : cases) {
    vcl::TPrinterRecorder failing;
    failing.FailBeginDocAt = c.failBeginAt;
    failing.FailAfterOps = c.failAfterOps;
    form->Printer.SetBackend(c.noPrinter ? nullptr : &failing);
    form->CheckBox13.SetChecked(true);
    const auto problems = form->Tables.Problems;

    EXPECT_NE(click(&app::TForm1::Button11Click), "") << c.what;
    EXPECT_EQ(failing.endedJobs().size(), c.endedJobs) << c.what;
    EXPECT_FALSE(form->Printer.Printing()) << c.what;
    EXPECT_EQ(form->Tables.Problems, problems);
    if (c.failAfterOps >= 0) {
      EXPECT_EQ(failing.jobs[0].state, vcl::TPrinterRecorder::Job::State::Aborted);
    }

    // The program goes on: the next print works.
    form->Printer.SetBackend(&printer);
    const std::size_t before = printer.endedJobs().size();
    EXPECT_EQ(click(&app::TForm1::Button11Click), "") << c.what;
    EXPECT_EQ(printer.endedJobs().size(), before + 2) << c.what;
  }
}

TEST_F(DivisionSheetsTest, GridThatCannotPlaceAProblemEndsTheClick) {
  form->SpinEdit2.SetValue(0);  // no columns, and no new layout
  EXPECT_NE(click(&app::TForm1::Button11Click), "");
  form->SpinEdit2.SetValue(3);
  form->Sheet.RowPitch = INT_MAX;  // the second row lies past 32 bits
  EXPECT_NE(click(&app::TForm1::Button11Click), "");
  EXPECT_TRUE(printer.endedJobs().empty());
  for (const auto& job : printer.jobs)
    EXPECT_EQ(job.state, vcl::TPrinterRecorder::Job::State::Aborted);
}

}  // namespace
}  // namespace worksheet_test
