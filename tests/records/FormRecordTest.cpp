// Drills played through the main window, the way a pupil plays them, and the
// rows each must leave in the record.
#include <functional>

#include "drill/DrillFixture.h"
#include "records/Reading.h"
#include "records/Recorder.h"
#include "tests/records/RecordFixture.h"

namespace {

using records::DrillRow;
using records::ProblemRow;

class FormRecordTest : public drilltest::DrillTest {
 protected:
  FormRecordTest() {
    // The record is an in-memory SQLite database owned by the recorder, so each fixture starts
    // with an empty record.
    recorder = records::Recorder::writingInline(":memory:", errors);
    // Record times come from the test's stepping clock instead of the system clock.
    recorder->clock = recordtest::steppingClock();
    // The window sends its drill events to the recorder through this pointer, while the fixture
    // keeps ownership.
    form.Events = recorder.get();
  }

  std::vector<records::DrillRecord> drills() {
    std::vector<records::DrillRecord> out;
    std::string cause;
    EXPECT_TRUE(records::forEachDrill(
        *recorder->database(),
        [&](const records::DrillRecord& r) {
          out.push_back(r);
          return true;
        },
        cause))
        << cause;
    return out;
  }

  // Declared before the recorder, so the recorder, which writes to it, is destroyed first.
  std::ostringstream errors;
  std::unique_ptr<records::Recorder> recorder;
};

// A fresh window and record for each case of a table.
class Drills : public FormRecordTest {
 public:
  using DrillTest::answerRight;
  using DrillTest::current;
  using DrillTest::digit;
  using DrillTest::solve;
  using DrillTest::startEven;
  using DrillTest::startHard;
  using DrillTest::startRemainder;
  using DrillTest::tick;
  using DrillTest::type;
  using FormRecordTest::drills;
  using FormRecordTest::errors;
  using FormRecordTest::recorder;
  // An empty body lets each table case build its own Drills, so every case gets a fresh window and
  // record.
  void TestBody() override {}
};

// What a drill's row and its problems must say.
struct Expected {
  std::string kind;
  int size;
  bool finished;
  bool ended;
  std::optional<std::int64_t> firstTry, mistakes, rate;
  std::string problems;  // per problem shown: 'y' right at once, 'n' missed, '-' untouched
  std::vector<std::string> wrongCells;  // the cells of every wrong digit, in order
};

struct Case {
  const char* name;
  std::function<void(Drills&)> play;
  std::vector<Expected> drills;
};

std::string problemMarks(const std::vector<ProblemRow>& problems) {
  std::string marks;
  // A problem with no firstTry was shown but never answered, so it reads '-'.
  for (const ProblemRow& p : problems) marks += p.firstTry ? (*p.firstTry ? 'y' : 'n') : '-';
  return marks;
}

TEST_F(FormRecordTest, EachDrillLeavesItsRows) {
  const std::vector<Case> cases = {
      {"all right at the first try",
       [](Drills& t) {
         t.startEven(0);
         for (int i = 0; i < 10; ++i) t.solve();
       },
       {{"even", 10, true, true, 10, 0, 100, "yyyyyyyyyy", {}}}},
      {"one wrong quotient, taken back",
       [](Drills& t) {
         t.startRemainder(0);
         t.solve(false);
         // One of ten wrong at first: 9 right at once, 1 mistake and a rate of 90.
         for (int i = 0; i < 9; ++i) t.solve();
       },
       {{"remainder", 10, true, true, 9, 1, 90, "nyyyyyyyyy", {"quotient"}}}},
      {"a wrong remainder",
       [](Drills& t) {
         t.startRemainder(0);
         // A right quotient, a wrong remainder digit, 'c', then the right remainder, so the one
         // wrong cell is the remainder.
         t.type({t.digit(t.current().Quotient), t.digit((t.current().Remainder + 1) % 10), 'c',
                 t.digit(t.current().Remainder)});
         t.tick(6);
         for (int i = 0; i < 9; ++i) t.solve();
       },
       {{"remainder", 10, true, true, 9, 1, 90, "nyyyyyyyyy", {"remainder"}}}},
      {"restarted in the middle",
       [](Drills& t) {
         t.startHard(0);
         for (int i = 0; i < 3; ++i) t.solve();
         // Restarting ends the hard drill unfinished, with its fourth problem shown but untouched,
         // and leaves the new even drill without an end.
         t.startEven(0);
       },
       {{"hard", 10, false, true, {}, {}, {}, "yyy-", {}},
        {"even", 10, false, false, {}, {}, {}, "-", {}}}},
      {"window closed in the middle",
       [](Drills& t) {
         // Started with 1, so the drill is expected to have 20 problems.
         t.startEven(1);
         t.solve(false);
         t.answerRight();
         // Closing ends the drill without results, so firstTry, mistakes and rate stay empty.
         t.recorder->windowClosed();
       },
       {{"even", 20, false, true, {}, {}, {}, "ny", {"quotient"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drills t;
    c.play(t);
    const auto drills = t.drills();
    ASSERT_EQ(drills.size(), c.drills.size());
    for (std::size_t i = 0; i < drills.size(); ++i) {
      const DrillRow& d = drills[i].drill;
      const Expected& e = c.drills[i];
      EXPECT_EQ(d.kind, e.kind);
      EXPECT_EQ(d.size, e.size);
      EXPECT_EQ(d.finished, e.finished);
      EXPECT_EQ(d.ended.has_value(), e.ended);
      EXPECT_EQ(d.firstTry, e.firstTry);
      EXPECT_EQ(d.mistakes, e.mistakes);
      EXPECT_EQ(d.rate, e.rate);
      EXPECT_EQ(d.started.offsetMinutes, 9 * 60);
      EXPECT_EQ(problemMarks(drills[i].problems), e.problems);
      std::vector<std::string> cells;
      for (const ProblemRow& p : drills[i].problems) {
        EXPECT_EQ(p.dividend, p.divisor * p.quotient + p.remainder);
        // An answer time is expected exactly when the problem was answered right at once or after
        // wrong digits, never for an untouched one.
        EXPECT_EQ(p.answerMs.has_value(), p.firstTry.value_or(false) || !p.wrongDigits.empty())
            << "place " << p.place;
        for (const auto& w : p.wrongDigits) {
          cells.push_back(w.cell);
          EXPECT_GT(w.atMs, 0);
        }
      }
      EXPECT_EQ(cells, e.wrongCells);
    }
    // None of these plays may put anything on the recorder's error stream.
    EXPECT_EQ(t.errors.str(), "");
  }
}

// The results' figures and the time shown are what the record keeps.
TEST_F(FormRecordTest, KeepsTheTimeTheResultsShow) {
  startEven(0);
  for (int i = 0; i < 10; ++i) {
    // Seventeen ticks before each of the ten answers, then one more: if ClockTicks ends at 171,
    // the record must keep 17 seconds.
    clockTicks(17);
    solve();
  }
  clockTicks(1);
  const auto all = drills();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].drill.seconds, form.Drill.ClockTicks / 10);
  // The results field shows the seconds modulo 60, and it must agree with the seconds in the
  // record.
  EXPECT_EQ(form.Edit6.Text(), std::to_string(*all[0].drill.seconds % 60));
}

}  // namespace
