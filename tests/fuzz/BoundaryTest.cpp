// Inputs on the edges: layout values at the ends of the 32-bit range and
// products beyond it, a million timer ticks in every state of the drill, a
// damaged picture, and printers that fail at the start or part-way. The
// harness checks its invariants after each step; the tests add what the
// edge itself must show.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "app/EmbeddedAssets.h"
#include "app/PictureSet.h"
#include "fuzz/Events.h"
#include "fuzz/Harness.h"

namespace fuzz {
namespace {

constexpr std::int32_t Edges[] = {INT_MIN, -1, 0, 1, 2, 19, 20, INT_MAX};

Event spin(int which, std::int32_t value) {
  Event e;
  e.kind = EventKind::SpinValue;
  e.a = which;
  e.value = value;
  return e;
}

Event step(int button) {
  Event e;
  e.kind = EventKind::Step;
  e.a = button;
  return e;
}

Event ticks(EventKind timer, int n) {
  Event e;
  e.kind = timer;
  e.a = n;
  return e;
}

// Every combination of edge values in the four layout inputs: the click
// either computes exactly what 64-bit arithmetic gives or ends with an error
// and leaves the derived values alone (the harness compares both ways).
TEST(LayoutBoundaries, EveryCombinationOfEdgeValues) {
  Harness h;
  int failures = 0;
  for (std::int32_t rows : Edges)
    for (std::int32_t columns : Edges)
      for (std::int32_t down : Edges)
        for (std::int32_t across : Edges) {
          const std::size_t errors = h.errors().size();
          h.run({spin(1, rows), spin(2, columns), spin(3, down), spin(4, across), step(1)});
          failures += h.errors().size() > errors ? 1 : 0;
        }
  // Rows or columns of 0 alone make 960 of the 4096 combinations fail.
  EXPECT_GE(failures, 960);
  EXPECT_LT(failures, 8 * 8 * 8 * 8);
}

// A divisor of 0 and products beyond 32 bits end the click; the next sound
// layout works as before.
TEST(LayoutBoundaries, FailedLayoutKeepsTheLastGoodOne) {
  Harness h;
  h.run(parseEvents("spin 1 33\nspin 2 3\nspin 3 1\nspin 4 8\nstep 1\n"));
  const worksheet::WorksheetState good = h.form().Sheet;
  EXPECT_EQ(good.FontHeight, 179);
  struct Case {
    const char* inputs;
  } cases[] = {
      {"spin 1 0\n"},                              // rows 0
      {"spin 2 0\n"},                              // columns 0
      {"spin 1 -2\nspin 3 1\n"},                   // −2 × 1 + 2 = 0
      {"spin 2 2\nspin 4 -1\n"},                   // 2 × −1 + 2 = 0
      {"spin 1 65536\nspin 3 65536\n"},            // 2³² lines
      {"spin 2 -2147483648\nspin 4 -1\n"},         // −2³¹ × −1
      {"spin 1 2147483647\nspin 3 2147483647\n"},  // (2³¹ − 1)²
      {"spin 2 46341\nspin 4 46341\n"},            // just past 2³¹
      {"spin 1 -3\nspin 3 715827883\n"},           // −(2³¹ + 1), though + 2 would fit
  };
  for (const Case& c : cases) {
    Harness fresh;
    fresh.run(parseEvents("spin 1 33\nspin 2 3\nspin 3 1\nspin 4 8\nstep 1\n"));
    const std::size_t errors = fresh.errors().size();
    fresh.run(parseEvents(std::string(c.inputs) + "step 1\nstep 2\nstep 11\nstep 15\n"));
    EXPECT_GT(fresh.errors().size(), errors) << c.inputs;
    EXPECT_EQ(fresh.form().Sheet.CellWidth, good.CellWidth) << c.inputs;
    EXPECT_EQ(fresh.form().Sheet.FontHeight, good.FontHeight) << c.inputs;
    EXPECT_EQ(fresh.form().Sheet.RowPitch, good.RowPitch) << c.inputs;
    fresh.run(parseEvents("spin 1 33\nspin 2 3\nspin 3 1\nspin 4 8\nstep 1\nstep 11\n"));
    EXPECT_EQ(fresh.form().Sheet.FontHeight, 179) << c.inputs;
  }
}

// Printing with the layout still at its start-up zeros, and with layouts
// that are sound but absurd, draws without error or undefined behaviour.
TEST(LayoutBoundaries, PrintsOnExtremeButSoundLayouts) {
  for (const char* inputs : {"", "spin 1 1\nspin 2 1\nspin 3 1\nspin 4 1\nstep 1\n",
                             "spin 1 -1\nspin 2 -1\nspin 3 -1\nspin 4 -1\nstep 1\n",
                             "spin 1 2147483647\nspin 2 2147483647\nspin 3 0\nspin 4 0\nstep 1\n",
                             "spin 1 -2147483648\nspin 2 1\nspin 3 0\nspin 4 0\nstep 1\n"}) {
    Harness h;
    h.run(parseEvents(std::string(inputs) + "step 5\nbox 13\nstep 2\nstep 11\nstep 15\n"));
    EXPECT_FALSE(h.form().Printer.Printing()) << inputs;
  }
}

// A million ticks of each timer in each state of the drill. The ticks run
// with the model following but without the per-step comparisons; the state
// afterwards must be what one tick too many could not have changed, and
// the next checked step compares everything again.
class TimerFlood : public testing::Test {
 protected:
  static constexpr int Million = 1000000;
  void flood(EventKind timer) {
    Event tick = ticks(timer, 1);
    for (int i = 0; i < Million; ++i) h.runUnchecked(tick);
  }
  Harness h;
};

TEST_F(TimerFlood, Idle) {
  flood(EventKind::Timer1);
  flood(EventKind::Timer2);
  h.run(parseEvents("timer1 1\ntimer2 1\n"));
  EXPECT_EQ(h.form().Drill.ClockTicks, 0);
  EXPECT_EQ(h.form().Drill.CurrentNo, 0);
  EXPECT_TRUE(h.form().CanvasRecorder().ops.empty());
  EXPECT_FALSE(h.form().Edit5.Visible());
}

TEST_F(TimerFlood, MidDrill) {
  h.run(parseEvents("start 31 0\nkey '0'\n"));
  flood(EventKind::Timer1);
  flood(EventKind::Timer2);
  h.run(parseEvents("timer1 1\n"));
  const core::DrillState& d = h.form().Drill;
  EXPECT_EQ(d.CurrentNo, 1);
  EXPECT_EQ(d.ClockState, core::ClockRunning);
  EXPECT_EQ(d.ClockTicks, Million);
  EXPECT_EQ(d.OkShowing, 0);
}

TEST_F(TimerFlood, DuringTheDelay) {
  h.run(parseEvents("start 29 0\nanswer\n"));
  ASSERT_EQ(h.form().Drill.OkShowing, 1);
  flood(EventKind::Timer1);
  flood(EventKind::Timer2);
  h.run(parseEvents("timer1 1\n"));
  const core::DrillState& d = h.form().Drill;
  EXPECT_EQ(d.CurrentNo, 2);  // one advance, not a million
  EXPECT_EQ(d.EntryStage, 1);
  EXPECT_EQ(d.OkShowing, 0);
  EXPECT_FALSE(h.form().Label13.Visible());
  EXPECT_EQ(d.ClockTicks, Million);
}

TEST_F(TimerFlood, AfterTheResults) {
  std::string table = "start 31 0\n";
  for (int i = 0; i < 10; ++i) table += "answer\ntimer1 6\ntimer2 100\n";
  h.run(parseEvents(table));
  ASSERT_TRUE(h.form().Edit4.Visible());
  flood(EventKind::Timer1);
  flood(EventKind::Timer2);
  h.run(parseEvents("timer1 1\n"));
  const core::DrillState& d = h.form().Drill;
  EXPECT_EQ(d.CurrentNo, 10);
  EXPECT_EQ(d.ClockState, core::ClockIdle);
  EXPECT_EQ(d.ClockTicks, 900);  // the last hundred came after the results
  EXPECT_EQ(h.form().Edit5.Text(), "1");
  EXPECT_EQ(h.form().Edit6.Text(), "30");
  // A clock that ran a million ticks shows 1666 minutes 40 seconds.
  Harness longDrill;
  longDrill.run(parseEvents("start 31 0\n"));
  for (int i = 0; i < Million; ++i) longDrill.runUnchecked(ticks(EventKind::Timer2, 1));
  std::string rest;
  for (int i = 0; i < 10; ++i) rest += "answer\ntimer1 6\n";
  longDrill.run(parseEvents(rest + "timer2 1\n"));
  EXPECT_EQ(longDrill.form().Edit5.Text(), "1666");
  EXPECT_EQ(longDrill.form().Edit6.Text(), "40");
}

// A picture that does not decode is left out; the window goes on with an
// empty picture in its holder, and a drill runs through it.
TEST(DamagedPicture, IsLeftOutAndTheDrillRunsOn) {
  std::vector<app::EmbeddedAsset> assets(app::embeddedAssets().begin(),
                                         app::embeddedAssets().end());
  std::vector<std::vector<unsigned char>> damaged;
  for (app::EmbeddedAsset& asset : assets) {
    const std::string name = asset.name;
    if (name != "digit-3" && name != "mark-first-try" && name != "key-c") continue;
    std::vector<unsigned char> bytes(asset.bytes.begin(), asset.bytes.end());
    if (name == "digit-3") bytes.resize(bytes.size() / 2);  // truncated
    if (name == "mark-first-try")
      for (std::size_t i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] ^= 0x5A;
    if (name == "key-c") bytes.assign(bytes.size(), 0xFF);  // no JPEG at all
    damaged.push_back(std::move(bytes));
    asset.bytes = damaged.back();
  }
  ASSERT_EQ(damaged.size(), 3u);
  const app::PictureLibrary library = app::decodePictures(assets);
  EXPECT_EQ(library.failures.size(), 3u);
  EXPECT_EQ(library.pictures.count("digit-3"), 0u);
  EXPECT_EQ(library.pictures.count("key-c"), 0u);

  Harness h(7, [&](app::TForm1& form) { app::putPicturesInPlace(form, library); });
  EXPECT_TRUE(h.form().Image15.Picture().Empty());
  EXPECT_TRUE(h.form().Image62.Picture().Empty());
  std::string table = "start 29 3\nclick kc\nkey '3'\nkey 'c'\n";
  for (int i = 0; i < 100; ++i) table += "answer\ntimer1 6\n";
  h.run(parseEvents(table + "timer2 1\n"));
  EXPECT_TRUE(h.form().Edit4.Visible());
}

// A printer that cannot start a job and one that stops part-way through the
// page: the click ends with a message, no job stays open, nothing of the
// failed page counts as printed, and the next print works.
TEST(FailingPrinter, AtBeginDocAndMidPage) {
  struct Case {
    const char* printer;
    int aborted;
  } cases[] = {{"printer fail-begin\n", 0},   {"printer fail-after 0\n", 1},
               {"printer fail-after 3\n", 1}, {"printer fail-after 40\n", 1},
               {"printer fail-size\n", 0},    {"printer none\n", 0}};
  for (const Case& c : cases) {
    for (const char* preset : {"step 4\n", "step 9\n", "step 7\n", "step 10\n"}) {
      Harness h;
      h.run(parseEvents(std::string(c.printer) + preset));
      EXPECT_EQ(h.errors().size(), 1u) << c.printer << preset;
      if (!h.errors().empty()) {
        EXPECT_FALSE(h.errors()[0].empty());
      }
      EXPECT_FALSE(h.form().Printer.Printing());
      EXPECT_EQ(h.printer().CompletedJobs, 0) << c.printer << preset;
      EXPECT_EQ(h.printer().AbortedJobs, c.aborted) << c.printer << preset;
      h.run(parseEvents(std::string("printer record\n") + preset));
      EXPECT_EQ(h.errors().size(), 1u) << c.printer << preset;
      EXPECT_EQ(h.printer().CompletedJobs, 1) << c.printer << preset;
    }
  }
}

}  // namespace
}  // namespace fuzz
