// Whole drills through to the results and the clock.
#include <array>

#include "drill/Results.h"
#include "tests/drill/DrillFixture.h"

namespace drilltest {
namespace {

using Kind = TCanvasOp::Kind;

// Nine problems go through solve(), advance delay included; the tenth is answered with no tick
// after it.
TEST_F(DrillTest, TenRightAtTheFirstTryShowTenNoMistakesAndFullMarks) {
  startEven(0);
  for (int n = 1; n < 10; ++n) solve();
  ASSERT_EQ(form.Drill.CurrentNo, 10);
  answerRight();  // the results come in the same key press

  // The clock stops at the last answer, yet its time shows only on a later clock tick.
  EXPECT_EQ(form.Drill.ClockState, core::ClockStopped);
  EXPECT_EQ(form.Edit2.Text(), "10");
  EXPECT_EQ(form.Edit3.Text(), "0");
  EXPECT_EQ(form.Edit4.Text(), "100%");
  const std::pair<const vcl::TLabel*, const char*> captions[] = {
      {&form.Label15, "１回で正解した数　"},
      {&form.Label16, "まちがった回数　"},
      {&form.Label17, "１発正解の割合　"}};
  for (auto [label, caption] : captions) {
    EXPECT_TRUE(label->Visible());
    EXPECT_EQ(label->Caption(), caption);
  }
  for (const vcl::TEdit* edit : {&form.Edit2, &form.Edit3, &form.Edit4}) {
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Font().Size(), 18);
    EXPECT_EQ(edit->Font().Color(), vcl::clYellow);
  }
  // The problem row's five cells are blank and the three signs are empty once the drill is over.
  EXPECT_EQ(std::string({shown(form.Image24), shown(form.Image25), shown(form.Image26),
                         shown(form.Image27), shown(form.Image28)}),
            "     ");
  EXPECT_EQ(form.Label6.Caption() + form.Label8.Caption() + form.Label10.Caption(), "");
  EXPECT_TRUE(form.Image64.Visible());
  // A click at (600, 180) finds the cover first, so the keypad controls under it get nothing.
  EXPECT_EQ(form.ControlAtClientPoint(600, 180), &form.Image64) << "the cover lies on top";
  for (const vcl::TControl* c : std::initializer_list<const vcl::TControl*>{
           &form.Button17, &form.Button26, &form.Button28, &form.Image41, &form.Image44,
           &form.Image50, &form.Image52, &form.Image62})
    EXPECT_FALSE(c->Enabled()) << c->Name();

  // The advance delay runs out but shows no problem 11.
  tick(6);
  EXPECT_EQ(form.Drill.CurrentNo, 10);
  EXPECT_FALSE(form.Label13.Visible());
}

// Worked: 3, 6, 9, 12, 15 and 18 are six first-try solves and problem 20 is the seventh, so 7 of
// 20 = 35%; the other 13 each carry one mistake.
TEST_F(DrillTest, SevenOfTwentyAtTheFirstTryIsThirtyFivePercent) {
  startRemainder(1);
  for (int n = 1; n <= 20; ++n) {
    if (n < 20)
      solve(n % 3 == 0);  // problems 3, 6, …, 18 right at the first try
    else
      answerRight();
  }
  EXPECT_EQ(form.Edit2.Text(), "7");
  EXPECT_EQ(form.Edit3.Text(), "13");
  EXPECT_EQ(form.Edit4.Text(), "35%");
  // Each log line has its mark: first-try for 3, 6, …, 18 and 20.
  const auto drawn = marks();
  // One Draw op per checked problem, in order, with Image12's picture for first-try and Image13's
  // for a mistake.
  ASSERT_EQ(drawn.size(), 20u);
  for (int n = 1; n <= 20; ++n) {
    const bool firstTry = n % 3 == 0 || n == 20;
    EXPECT_TRUE(drawn[n - 1].picture == (firstTry ? form.Image12 : form.Image13).Picture()) << n;
  }
}

// Problems 1 to 5 each have one mistake and 6 to 10 none: 5 mistakes, and 5 of 10 = 50%.
TEST_F(DrillTest, SecondDrillCountsOnlyItsOwnWrongAnswers) {
  startEven(0);
  for (int n = 1; n <= 10; ++n) {
    if (n < 10)
      solve(n > 5);
    else
      answerRight();
  }
  EXPECT_EQ(form.Edit3.Text(), "5");
  EXPECT_EQ(form.Edit4.Text(), "50%");

  startHard(0);
  // The new start hides the results and the cover and enables the keypad again.
  EXPECT_FALSE(form.Edit3.Visible());
  EXPECT_FALSE(form.Image64.Visible());
  EXPECT_TRUE(form.Image62.Enabled());
  for (int n = 1; n < 10; ++n) solve();
  answerRight();
  // A clean second run then shows 0 mistakes, so none of the first drill's five carry over.
  EXPECT_EQ(form.Edit2.Text(), "10");
  EXPECT_EQ(form.Edit3.Text(), "0");
  EXPECT_EQ(form.Edit4.Text(), "100%");
}

TEST_F(DrillTest, ClockShowsMinutesAndSecondsAtTheNextTickAfterTheResults) {
  struct Case {
    int ticks;
    const char* minutes;
    const char* seconds;
  };
  // The cases fit ten clock ticks to a second: 599 ticks are 59 whole seconds, and 600 are one
  // minute.
  for (const Case c :
       {Case{0, "0", "0"}, Case{599, "0", "59"}, Case{600, "1", "0"}, Case{36000, "60", "0"}}) {
    // Each case starts afresh, and the start sets ClockTicks back to 0; solve() ticks Timer1 only,
    // never the clock.
    startEven(0);
    clockTicks(c.ticks);
    for (int n = 1; n < 10; ++n) solve();
    answerRight();
    EXPECT_FALSE(form.Edit5.Visible());
    // This tick shows the time but is not counted, since ClockTicks is still c.ticks below.
    clockTicks(1);
    EXPECT_EQ(form.Edit5.Text(), c.minutes) << c.ticks;
    EXPECT_EQ(form.Edit6.Text(), c.seconds) << c.ticks;
    // After showing the time, the clock moves from stopped to idle.
    EXPECT_EQ(form.Drill.ClockState, core::ClockIdle);
    // Stopped: later ticks count nothing and show nothing new.
    clockTicks(50);
    EXPECT_EQ(form.Drill.ClockTicks, c.ticks);
  }
  EXPECT_TRUE(form.Edit5.Visible() && form.Edit6.Visible());
  EXPECT_TRUE(form.Label14.Visible() && form.Label19.Visible());
  EXPECT_EQ(form.Label14.Caption(), "分");
  EXPECT_EQ(form.Label19.Caption(), "秒");
  EXPECT_EQ(form.Label14.Font().Size(), 14);
  EXPECT_EQ(form.Edit6.Font().Size(), 18);
  EXPECT_EQ(form.Edit6.Font().Color(), vcl::clYellow);
}

// Once the results are up they stay what the pupil earned: no key and no
// click reaches the finished drill until the next start.
TEST_F(DrillTest, KeysAfterTheEndLeaveTheResultsAsTheyAre) {
  // Problems 1 to 4 have one mistake each and 5 to 9 none; the tenth, put in place as 8 ÷ 2, is
  // right at once: 6 first-try, 4 mistakes, 60%.
  startEven(0);
  for (int n = 1; n < 10; ++n) solve(n > 4);
  showAs(10, 8, 2, 4, 0);
  answerRight();
  clockTicks(1);
  ASSERT_EQ(form.Edit4.Text(), "60%");
  tick(6);

  const core::DrillState before = form.Drill;
  const std::array<core::TProblem, 10> slots = [&] {
    std::array<core::TProblem, 10> out;
    std::copy_n(form.Tables.Problems.begin(), 10, out.begin());
    return out;
  }();
  // The op count before the keys; any drawing afterwards would raise it.
  const std::size_t ops = opCount();
  // Digits, both erase keys, backspace and mixes of them, each followed by a click on the cover
  // and a full round of both timers.
  for (const char* keys : {"0", "5", "c", "C", "\b", "c5", "4", "5c", "cc4", "9c0"}) {
    SCOPED_TRACE(keys);
    type(keys);
    form.MouseDown(vcl::TMouseButton::mbLeft, 0, 580, 320);  // on the cover
    form.MouseUp(vcl::TMouseButton::mbLeft, 0, 580, 320);
    tick(6);
    clockTicks(1);

    EXPECT_EQ(std::tie(form.Drill.EntryStage, form.Drill.MistakeCount, form.Drill.CheckedNo,
                       form.Drill.FirstTryCount, form.Drill.ClockState, form.Drill.ClockTicks),
              std::tie(before.EntryStage, before.MistakeCount, before.CheckedNo,
                       before.FirstTryCount, before.ClockState, before.ClockTicks));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(form.Tables.Problems[i].Status, slots[i].Status) << i;
    EXPECT_EQ(opCount(), ops) << "the log is not painted again";
    EXPECT_EQ(form.Edit2.Text(), "6");
    EXPECT_EQ(form.Edit3.Text(), "4");
    EXPECT_EQ(form.Edit4.Text(), "60%");
    EXPECT_FALSE(form.Label12.Visible() || form.Label13.Visible() || form.Image1.Visible());
    EXPECT_EQ(std::string({shown(form.Image27), shown(form.Image28)}), "  ");
  }

  // The next start takes keys again.
  startEven(0);
  // An answer right after the new start is judged again, as the visible Label13 shows.
  answerRight();
  EXPECT_TRUE(form.Label13.Visible());
}

// Log layout: 25 lines to a column, columns 100 px apart, rows 18 px apart.
TEST_F(DrillTest, HundredProblemsFillFourColumnsOfTheLog) {
  startRemainder(3);
  for (int n = 1; n < 100; ++n) solve();
  answerRight();
  EXPECT_EQ(form.Edit4.Text(), "100%");

  const auto lines = texts();
  const auto drawn = marks();
  ASSERT_EQ(lines.size(), 100u);
  ASSERT_EQ(drawn.size(), 100u);
  for (int n = 1; n <= 100; ++n) {
    const int c = (n - 1) / 25, r = (n - 1) % 25;
    EXPECT_EQ(std::pair(lines[n - 1].x1, lines[n - 1].y1), std::pair(40 + 100 * c, 200 + 18 * r));
    EXPECT_EQ(std::pair(drawn[n - 1].x1, drawn[n - 1].y1), std::pair(26 + 100 * c, 203 + 18 * r));
  }
  const std::pair<int, std::pair<int, int>> slots[] = {
      {1, {40, 200}}, {25, {40, 632}}, {26, {140, 200}}, {100, {340, 632}}};
  for (auto [n, at] : slots) EXPECT_EQ(std::pair(lines[n - 1].x1, lines[n - 1].y1), at) << n;
  // Every line stays inside the area a start wipes.
  for (const TCanvasOp& op : drawn) EXPECT_TRUE(op.x1 >= 10 && op.x2 <= 440 && op.y2 <= 660);
}

TEST_F(DrillTest, ResultsBeforeAnyCheckShowNothing) {
  startEven(0);
  // Button34 asks for results before any problem is checked: they stay hidden and the clock keeps
  // running.
  form.Button34Click(&form.Button34);
  EXPECT_FALSE(form.Edit4.Visible());
  EXPECT_EQ(form.Drill.ClockState, core::ClockRunning);
}

TEST(DrillTimeTest, TicksBecomeWholeMinutesAndSeconds) {
  const std::tuple<int, int, int> cases[] = {
      {0, 0, 0}, {9, 0, 0}, {599, 0, 59}, {600, 1, 0}, {36000, 60, 0}, {2147483647, 3579139, 24}};
  for (auto [ticks, minutes, seconds] : cases) {
    const drill::DrillTime t = drill::drillTime(ticks);
    EXPECT_EQ(std::pair(t.minutes, t.seconds), std::pair(minutes, seconds)) << ticks;
  }
}

}  // namespace
}  // namespace drilltest
