// Drill start and problem display.
#include <functional>

#include "tests/drill/DrillFixture.h"

namespace drilltest {
namespace {

using Kind = TCanvasOp::Kind;

// Every piece of state a start must reset is first given a value a finished drill could leave, so
// each expectation below proves the start cleared it and not the fresh form.
TEST_F(DrillTest, StartClearsTheWindowAndOpensTheKeypadOnProblemOne) {
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           &form.Edit2, &form.Edit3, &form.Edit4, &form.Edit5, &form.Edit6, &form.Label14,
           &form.Label15, &form.Label16, &form.Label17, &form.Label19})
    c->SetVisible(true);
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{&form.Image1, &form.Label12,
                                                                &form.Image2, &form.Label13})
    c->SetVisible(true);
  // The two answer cells get the glyphs for 3 and 2, so shown() would read "32" unless the start
  // blanks them.
  form.Image27.SetPicture(glyph(3));
  form.Image28.SetPicture(glyph(2));
  form.Label10.SetCaption("…");
  // Record index 10 lies beyond a ten-problem drill, so its status must come through the start
  // untouched.
  form.Tables.Problems[10].Status = core::StatusMissed;
  form.Drill.MistakeCount = 4;
  form.Drill.CheckedNo = 7;
  form.Drill.OkShowing = 1;
  form.Drill.OkTicks = 2;
  form.Drill.ClockTicks = 55;
  form.Drill.ClockState = core::ClockStopped;  // an earlier drill's results

  // Item 0 with the even-division button gives a drill of ten problems with no remainders.
  startEven(0);

  const core::DrillState& d = form.Drill;
  EXPECT_EQ(d.ClockState, core::ClockRunning);
  EXPECT_EQ(d.ClockTicks, 0);
  ASSERT_FALSE(form.CanvasRecorder().ops.empty());
  // The first recorded canvas op is the wipe, a green filled rectangle from (10, 150) to (440,
  // 660); the log drawn later stays inside it.
  const TCanvasOp& wipe = form.CanvasRecorder().ops.front();
  EXPECT_EQ(wipe.kind, Kind::Rectangle);
  EXPECT_EQ(std::tie(wipe.x1, wipe.y1, wipe.x2, wipe.y2), std::tuple(10, 150, 440, 660));
  EXPECT_EQ(wipe.penColor, vcl::clGreen);
  EXPECT_EQ(wipe.brushColor, vcl::clGreen);
  for (const vcl::TControl* c : std::initializer_list<const vcl::TControl*>{
           &form.Edit2, &form.Edit3, &form.Edit4, &form.Edit5, &form.Edit6, &form.Label14,
           &form.Label15, &form.Label16, &form.Label17, &form.Label19})
    EXPECT_FALSE(c->Visible()) << c->Name();

  EXPECT_EQ(d.DrillSize, 10);
  // Only the drill's own records are reset: problem 1 is marked first-try as it comes up, and the
  // other nine are not shown yet.
  EXPECT_EQ(form.Tables.Problems[0].Status, core::StatusFirstTry);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(form.Tables.Problems[i].Status, core::StatusNotShown);
  EXPECT_EQ(form.Tables.Problems[10].Status, core::StatusMissed) << "beyond the drill";
  EXPECT_EQ(d.CurrentNo, 1);
  EXPECT_EQ(d.EntryStage, 1);
  EXPECT_EQ(form.Edit1.Text(), "1");
  // A clean answer row, no feedback, no advance pending, no wrong answers yet.
  EXPECT_EQ(std::string({shown(form.Image27), shown(form.Image28)}), "  ");
  EXPECT_EQ(form.Label10.Caption(), "");
  for (const vcl::TControl* c : std::initializer_list<const vcl::TControl*>{
           &form.Image1, &form.Label12, &form.Image2, &form.Label13})
    EXPECT_FALSE(c->Visible()) << c->Name();
  EXPECT_EQ(std::tie(d.OkShowing, d.OkTicks, d.MistakeCount), std::tuple(0, 0, 0));
  EXPECT_FALSE(core::drillOver(d));
  EXPECT_EQ(d.CheckedNo, 7) << "left alone until the first check";

  // The cover over the keypad is hidden, and each drill button and key image works again, undoing
  // what the results disable.
  EXPECT_FALSE(form.Image64.Visible());
  for (const vcl::TButton* b : {&form.Button17, &form.Button18, &form.Button19, &form.Button20,
                                &form.Button21, &form.Button22, &form.Button23, &form.Button24,
                                &form.Button25, &form.Button26, &form.Button28})
    EXPECT_TRUE(b->Enabled()) << b->Name();
  for (const TImage* key :
       {&form.Image41, &form.Image44, &form.Image45, &form.Image46, &form.Image47, &form.Image48,
        &form.Image49, &form.Image50, &form.Image51, &form.Image52, &form.Image62})
    EXPECT_TRUE(key->Enabled() && key->Visible()) << key->Name();
}

TEST_F(DrillTest, DrillSizeFollowsTheProblemCountChoice) {
  const std::pair<int, int> cases[] = {{0, 10}, {1, 20}, {2, 50}, {3, 100}};
  // Each pass starts a new remainder drill, so the size is read from the choice at every start.
  for (auto [item, size] : cases) {
    startRemainder(item);
    EXPECT_EQ(form.Drill.DrillSize, size) << "item " << item;
  }
  // The choice counts only at a start.
  form.RadioGroup1.SetItemIndex(0);
  // Still 100, from the last start with item 3.
  EXPECT_EQ(form.Drill.DrillSize, 100);
}

TEST_F(DrillTest, EachDrillDrawsFromItsOwnList) {
  startEven(3);
  // An even drill of 100 has no remainder anywhere in its first hundred records.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(form.Tables.Problems[i].Remainder, 0) << i;
  startRemainder(3);
  for (int i = 0; i < 100; ++i) EXPECT_GT(form.Tables.Problems[i].Remainder, 0) << i;
  for (const core::TProblem& p : form.Tables.Problems) {
    // The loop stops at the first record with divisor 0, taken as the end of the filled records.
    if (p.Divisor == 0) break;
    // Each filled record keeps dividend = divisor × quotient + remainder, as 17 = 5 × 3 + 2.
    EXPECT_EQ(p.Dividend, p.Divisor * p.Quotient + p.Remainder);
  }
}

TEST_F(DrillTest, HardDrillCopiesTheHardListOverTheFirstHundredRecordsOnly) {
  form.Button13Click(&form.Button13);  // what an earlier list left behind
  // Every status is set to missed, so a record the start leaves alone can be told from one it
  // sets.
  for (int i = 0; i < core::ProblemsSize; ++i) form.Tables.Problems[i].Status = core::StatusMissed;
  const core::ProblemTable before = form.Tables.Problems;

  startHard(0);

  for (int i = 0; i < 100; ++i) {
    core::TProblem expected = form.Tables.HardProblems[i];
    // Records 10 to 99 take the hard list's fields but keep the missed status from before, since a
    // ten-problem start sets only the first ten.
    expected.Status = i == 0   ? core::StatusFirstTry
                      : i < 10 ? core::StatusNotShown
                               : core::StatusMissed;
    EXPECT_EQ(form.Tables.Problems[i], expected) << i;
  }
  // From record 100 on, nothing changes, fields and status alike.
  for (int i = 100; i < core::ProblemsSize; ++i) EXPECT_EQ(form.Tables.Problems[i], before[i]) << i;
}

TEST_F(DrillTest, ProblemRowShowsDividendDivisorAndSigns) {
  struct Case {
    int dividend, divisor, quotient, remainder;
    const char* cells;  // tens, ones, divisor
  };
  // Worked: 8 ÷ 2 reads " 82" because a dividend under 10 leaves the tens cell blank, and 3 ÷ 5
  // with quotient 0 reads " 35".
  const Case cases[] = {
      {8, 2, 4, 0, " 82"},  {17, 5, 3, 2, "175"}, {10, 1, 9, 1, "101"},
      {40, 5, 8, 0, "405"}, {89, 9, 9, 8, "899"}, {3, 5, 0, 3, " 35"},
  };
  startEven(0);
  for (const Case& c : cases) {
    // Each case is shown as problem 1 again, so a cell left over from the case before would fail
    // this one.
    showAs(1, c.dividend, c.divisor, c.quotient, c.remainder);
    const std::string cells = {shown(form.Image24), shown(form.Image25), shown(form.Image26)};
    EXPECT_EQ(cells, c.cells) << c.dividend << "÷" << c.divisor;
  }
  EXPECT_TRUE(form.Label6.Visible());
  EXPECT_TRUE(form.Label8.Visible());
  EXPECT_EQ(form.Label6.Caption(), "÷");
  EXPECT_EQ(form.Label8.Caption(), "＝");
  // Label10 takes the same 36-point font as the two signs, even while its caption is empty.
  for (const vcl::TLabel* sign : {&form.Label6, &form.Label8, &form.Label10})
    EXPECT_EQ(sign->Font().Size(), 36) << sign->Name();
}

// A start in the middle of a problem, or during the half-second advance,
// brings problem 1 up on a clean row: nothing typed, no sign, no feedback,
// and no advance left over to skip it.
TEST_F(DrillTest, StartMidProblemOrDuringTheDelayShowsACleanRow) {
  struct Case {
    const char* name;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"wrong quotient typed",
       [&] {
         startRemainder(0);
         // (quotient + 1) % 10 always differs from the quotient; 9 wraps to 0.
         type({digit((current().Quotient + 1) % 10)});
       }},
      {"quotient and remainder typed",
       [&] {
         startRemainder(0);
         type({digit(current().Quotient), digit((current().Remainder + 1) % 10)});
       }},
      {"during the advance delay",
       [&] {
         startRemainder(0);
         answerRight();
         // Three of the six ticks that solve() waits, so the advance is still pending when the
         // next start comes.
         tick(3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    startRemainder(1);

    EXPECT_EQ(form.Drill.CurrentNo, 1);
    EXPECT_EQ(form.Drill.EntryStage, 1);
    EXPECT_EQ(std::string({shown(form.Image27), shown(form.Image28)}), "  ");
    EXPECT_EQ(form.Label10.Caption(), "");
    EXPECT_FALSE(form.Label12.Visible() || form.Image1.Visible());
    EXPECT_FALSE(form.Label13.Visible() || form.Image2.Visible());

    // The old delay is gone: problem 1 waits for its own answer.
    tick(20);
    // Twenty ticks with no answer still leave problem 1 on screen.
    EXPECT_EQ(form.Drill.CurrentNo, 1);
    answerRight();
    EXPECT_TRUE(form.Label13.Visible());
    // Six ticks, the advance delay, move on to problem 2.
    tick(6);
    EXPECT_EQ(form.Drill.CurrentNo, 2);
  }
}

}  // namespace
}  // namespace drilltest
