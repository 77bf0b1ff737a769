// The progress figures over a small record whose every figure can be
// counted by hand (period edges, a month edge inside a period, a drill left
// unfinished, a drill in another time zone), and over a seeded synthetic
// history from drimo_make_history, checked against golden figures and
// against the same counts taken straight from the rows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <tuple>

#include "records/Forget.h"
#include "records/HandMadeRecord.h"
#include "records/MissShare.h"
#include "records/Notebook.h"
#include "records/Progress.h"
#include "records/RecordFile.h"

namespace {

using namespace handmade;
using records::Day;

// Looks a period up by its caption. An unknown caption throws, so a mistyped caption fails the
// test instead of reading some other period.
const records::ProgressPeriod& period(const char* caption) {
  for (const auto& p : records::ProgressPeriods)
    if (std::string(p.caption) == caption) return p;
  throw std::runtime_error(caption);
}

// Each test gets its own folder and a freshly written small record; a failed open or write stops
// the test in SetUp.
class SmallRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    opened_ = records::openRecordFile(folder_.path() + "/records.sqlite3", 1000, {0, Japan});
    ASSERT_TRUE(opened_.db) << opened_.cause;
    std::string cause;
    ASSERT_TRUE(writeSmallRecord(*opened_.db, cause)) << cause;
  }

  // Reads at smallRecordToday. A failed read is recorded and empty figures are returned, so the
  // checks that follow fail rather than crash.
  records::ProgressFigures read(const char* caption) {
    std::string cause;
    auto figures =
        records::readProgress(*opened_.db, period(caption), smallRecordToday(), cause);
    EXPECT_TRUE(figures) << cause;
    return figures.value_or(records::ProgressFigures{});
  }

  TempFolder folder_;
  records::OpenedFile opened_;
};

using Facts = std::vector<std::tuple<int, int, std::int64_t, std::int64_t>>;

// Flattens each fact to dividend, divisor, shown and missed, so a whole list compares in one
// EXPECT_EQ.
Facts factsOf(const records::ProgressFigures& figures) {
  Facts facts;
  for (const auto& f : figures.facts) facts.emplace_back(f.dividend, f.divisor, f.shown, f.missed);
  return facts;
}

TEST_F(SmallRecord, FourWeeksCountTheirOwnDaysOnly) {
  const records::ProgressFigures figures = read("4週間");
  EXPECT_EQ(records::isoDay(figures.first), "2026-02-04");
  EXPECT_EQ(records::isoDay(figures.last), "2026-03-03");
  // One practice step per day of the four-week window.
  ASSERT_EQ(figures.practice.size(), 28u);
  EXPECT_EQ(figures.practice.front().drills, 1);  // drill 2; drill 1 is the day before
  // Index 24 is the window's twenty-fifth day.
  EXPECT_EQ(figures.practice[24].drills, 1);      // Feb 28: the unfinished drill
  EXPECT_EQ(figures.practice[24].problems, 2);    // both answered
  EXPECT_EQ(figures.practice[24].seconds, 120);   // to the moment it was left
  EXPECT_EQ(figures.practice.back().drills, 1);   // the drill kept in UTC
  EXPECT_EQ(figures.drills, 3);
  EXPECT_EQ(figures.problems, 5);
  // These totals count the unfinished drill along with the finished ones, up to the moment it was
  // left.
  EXPECT_EQ(figures.seconds, 160);
  // The problem shown on March 1 is counted from the month's counts, the one
  // of Feb 28 from the rows: each once.
  EXPECT_EQ(factsOf(figures), (Facts{{6, 2, 1, 0}, {7, 2, 1, 1}, {8, 2, 1, 1}, {9, 2, 1, 0},
                                     {60, 9, 1, 1}}));
  // Only facts with at least one miss are listed: 6 ÷ 2 and 9 ÷ 2, never missed, are absent.
  ASSERT_EQ(figures.mostMissed.size(), 3u);
  EXPECT_EQ(figures.mostMissed[0].fact.dividend, 7);
  EXPECT_EQ(figures.mostMissed[0].lastMissed, "2026-02-28");
  EXPECT_EQ(figures.mostMissed[1].fact.dividend, 8);
  EXPECT_EQ(figures.mostMissed[1].lastMissed, "2026-02-04");
  EXPECT_EQ(figures.mostMissed[2].fact.dividend, 60);
  EXPECT_EQ(figures.mostMissed[2].lastMissed, "2026-03-03");
}

TEST_F(SmallRecord, TrendCountsFinishedDrillsPerKind) {
  const records::ProgressFigures figures = read("4週間");
  // There is one series per kind that has a finished drill.
  ASSERT_EQ(figures.trend.size(), 2u);  // the unfinished remainder drill has none
  EXPECT_EQ(figures.trend[0].kind, "even");
  ASSERT_EQ(figures.trend[0].points.size(), 1u);
  // Half the problems were right at the first try, at 15 seconds each on average.
  EXPECT_EQ(figures.trend[0].points[0].ratePercent(), 50);
  EXPECT_DOUBLE_EQ(figures.trend[0].points[0].secondsPerProblem(), 15.0);
  EXPECT_EQ(figures.trend[1].kind, "hard");
  EXPECT_EQ(records::isoDay(figures.trend[1].points[0].start), "2026-03-03");
}

TEST_F(SmallRecord, LongerPeriodsReachBackAndStepByWeekOrMonth) {
  const records::ProgressFigures months = read("3か月");
  EXPECT_EQ(months.drills, 4);
  // The first fact is 6 ÷ 2 because facts come ordered by dividend, then divisor, which the
  // comparison with the rows' ORDER BY also requires.
  EXPECT_EQ(std::get<2>(factsOf(months)[0]), 2);  // 6 ÷ 2 twice
  EXPECT_EQ(std::get<3>(factsOf(months)[0]), 1);
  const records::ProgressFigures year = read("1年");
  // The yearly period steps by week, so its first step starts on a Monday.
  EXPECT_EQ(records::isoDay(year.practice.front().start), "2025-03-03");  // a Monday
  const records::ProgressFigures all = read("全部");
  // The whole-record period starts at the record's first day and steps by month.
  EXPECT_EQ(records::isoDay(all.first), "2026-02-03");
  ASSERT_EQ(all.practice.size(), 2u);  // February and March
  EXPECT_EQ(all.practice[0].drills, 3);
  EXPECT_EQ(all.practice[1].drills, 1);
}

TEST_F(SmallRecord, ForgettingLeavesNothingToCount) {
  std::string cause;
  ASSERT_TRUE(records::forgetEverything(records::Location{folder_.path()}, cause)) << cause;
  const records::ProgressFigures figures = read("全部");
  EXPECT_EQ(figures.drills, 0);
  EXPECT_TRUE(figures.facts.empty());
  EXPECT_TRUE(figures.trend.empty());
  // Even with nothing recorded, the current month is still given as one empty step.
  EXPECT_EQ(figures.practice.size(), 1u);  // this month, empty
}

// Band limits are inclusive: 100 of 1000 (10%) is still UpTo10 and 101 is UpTo25; 250 is UpTo25
// and 251 is Over25. Nothing shown is NotAsked, and more missed than shown (5 of 3) lands in
// Over25.
TEST(MissBand, ALimitBelongsToTheBandThatNamesIt) {
  using records::MissBand;
  const struct {
    std::int64_t missed, shown;
    MissBand band;
  } cases[] = {
      {0, 0, MissBand::NotAsked},    {0, 1000, MissBand::NoneMissed}, {1, 1000, MissBand::UpTo10},
      {99, 1000, MissBand::UpTo10},  {100, 1000, MissBand::UpTo10},   {101, 1000, MissBand::UpTo25},
      {250, 1000, MissBand::UpTo25}, {251, 1000, MissBand::Over25},   {1, 1, MissBand::Over25},
      {1, 4, MissBand::UpTo25},      {1, 10, MissBand::UpTo10},       {5, 3, MissBand::Over25},
  };
  for (const auto& c : cases)
    EXPECT_EQ(records::missBand(c.missed, c.shown), c.band) << c.missed << " of " << c.shown;
  // Here missed is about 4.6e17, so missed × 100 would overflow std::int64_t, yet the band must
  // still come out as UpTo10.
  const std::int64_t huge = std::int64_t{1} << 62;
  EXPECT_EQ(records::missBand(huge / 10, huge), MissBand::UpTo10);
}

// The seeded history: the figures of every period, against golden figures
// and against the rows counted directly.
class SyntheticHistory : public ::testing::Test {
 protected:
  // Generates the history once for the whole suite. The folder is a raw static pointer because it
  // must outlive every test; it is freed in TearDownTestSuite.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const std::string command =
        std::string(DRIMO_MAKE_HISTORY_EXE) + " " + folder_->path() +
        "/history.sqlite3 --days 45 --seed 7 --ending 2017-02-14 > /dev/null";
    // A non-zero exit from the generator fails the suite's setup.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { delete folder_; }

  void SetUp() override {
    // Each test reopens the same file.
    opened_ = records::openRecordFile(folder_->path() + "/history.sqlite3", 1000, {0, Japan});
    ASSERT_TRUE(opened_.db) << opened_.cause;
  }

  // The history's last day, 2017-02-14, in the evening.
  static constexpr std::int64_t Today = 1'487'062'800'000LL;

  static TempFolder* folder_;
  records::OpenedFile opened_;
};

TempFolder* SyntheticHistory::folder_ = nullptr;

// Counts the facts straight from the rows, apart from readProgress. Only answered problems count
// (first_try not NULL). A problem's local time is shown_ms in seconds plus started_offset minutes
// × 60: with an offset of 540, 32 400 seconds are added. It must fall in the half-open range from
// first to the day after last. Grouping and ordering by dividend, divisor gives shown (the count)
// and missed (the number with first_try = 0).
Facts countedFromRows(records::Database& db, Day first, Day last) {
  std::string cause;
  records::Statement rows = db.prepare(
      "SELECT p.dividend, p.divisor, count(*), sum(p.first_try = 0) FROM problems p "
      "JOIN drills d ON d.id = p.drill_id WHERE p.first_try IS NOT NULL "
      "AND p.shown_ms / 1000 + d.started_offset * 60 >= ?1 "
      "AND p.shown_ms / 1000 + d.started_offset * 60 < ?2 GROUP BY 1, 2 ORDER BY 1, 2",
      cause);
  // The upper bound is the start of the day after last, so last's whole day is included.
  rows.bind(1, sys_seconds(first).time_since_epoch().count())
      .bind(2, sys_seconds(last + days(1)).time_since_epoch().count());
  Facts facts;
  while (rows.step())
    facts.emplace_back(rows.integer(0), rows.integer(1), rows.integer(2), rows.integer(3));
  return facts;
}

struct Golden {
  const char* period;
  const char* first;
  std::int64_t drills, problems, seconds;
  std::size_t facts;
  std::int64_t missed;
  // For example "76 ÷ 9: 33 of 170" followed by the day it was last missed.
  const char* mostMissed;  // dividend ÷ divisor: missed of shown, last missed
};

TEST_F(SyntheticHistory, EveryPeriodMatchesItsGoldenFiguresAndItsRows) {
  const Golden goldens[] = {
      {"4週間", "2017-01-18", 486, 39700, 120141, 405, 3081, "76 ÷ 9: 33 of 170, 2017-02-14"},
      {"3か月", "2016-11-16", 759, 61300, 198321, 405, 5415, "66 ÷ 9: 54 of 283, 2017-02-13"},
      {"1年", "2016-02-16", 759, 61300, 198321, 405, 5415, "66 ÷ 9: 54 of 283, 2017-02-13"},
      {"全部", "2017-01-01", 759, 61300, 198321, 405, 5415, "66 ÷ 9: 54 of 283, 2017-02-13"},
  };
  for (const Golden& golden : goldens) {
    SCOPED_TRACE(golden.period);
    std::string cause;
    const auto figures =
        records::readProgress(*opened_.db, period(golden.period), {Today, Japan}, cause);
    ASSERT_TRUE(figures) << cause;
    EXPECT_EQ(records::isoDay(figures->first), golden.first);
    // The figures' facts must match the independent count over the same days exactly.
    EXPECT_EQ(factsOf(*figures), countedFromRows(*opened_.db, figures->first, figures->last));
    std::int64_t stepDrills = 0, missed = 0;
    // The drills summed over the practice steps must equal the total, so no drill is skipped or
    // counted in two steps.
    for (const auto& step : figures->practice) stepDrills += step.drills;
    for (const auto& fact : figures->facts) missed += fact.missed;
    EXPECT_EQ(stepDrills, figures->drills);
    const auto& top = figures->mostMissed.front();
    // Built in the same layout as Golden::mostMissed.
    const std::string mostMissed = std::to_string(top.fact.dividend) + " ÷ " +
                                   std::to_string(top.fact.divisor) + ": " +
                                   std::to_string(top.fact.missed) + " of " +
                                   std::to_string(top.fact.shown) + ", " + top.lastMissed;
    EXPECT_EQ(figures->drills, golden.drills);
    EXPECT_EQ(figures->problems, golden.problems);
    EXPECT_EQ(figures->seconds, golden.seconds);
    EXPECT_EQ(figures->facts.size(), golden.facts);
    EXPECT_EQ(missed, golden.missed);
    EXPECT_EQ(mostMissed, golden.mostMissed);
  }
}

// Seen from a day before the history ends, the days after it hold answers
// "from the future": no figure counts them, and the page is told how many.
TEST_F(SyntheticHistory, AnswersDatedAfterTodayCountNowhere) {
  // Nine days of milliseconds before Today, in the same zone.
  const records::Moment earlier{Today - 9 * 86'400'000LL, Japan};  // 2017-02-05
  for (const records::ProgressPeriod& p : records::ProgressPeriods) {
    SCOPED_TRACE(p.caption);
    std::string cause;
    const auto figures = records::readProgress(*opened_.db, p, earlier, cause);
    ASSERT_TRUE(figures) << cause;
    EXPECT_EQ(records::isoDay(figures->last), "2017-02-05");
    EXPECT_EQ(factsOf(*figures), countedFromRows(*opened_.db, figures->first, figures->last));
    for (const auto& missed : figures->mostMissed) EXPECT_LE(missed.lastMissed, "2017-02-05");
    // Drills after the cut day are reported only in `later`, which spans the days from the cut to
    // the history's end.
    EXPECT_GT(figures->later.drills, 100);
    EXPECT_EQ(records::isoDay(figures->later.first), "2017-02-06");
    EXPECT_EQ(records::isoDay(figures->later.last), "2017-02-14");
  }

  // The notebook of that day is the notebook of the record cut there.
  std::string cause;
  // The notebook for the cut day is read from the whole record and from a copy without the later
  // drills, and the two must agree fact by fact.
  const Day today = records::localDay(earlier);
  const auto whole = records::readNotebook(*opened_.db, today, {}, cause);
  ASSERT_TRUE(whole) << cause;
  const std::string cut = folder_->path() + "/cut.sqlite3";
  // The cut is made on a copy, so the shared history file stays whole for the other tests.
  ASSERT_EQ(std::system(("cp " + folder_->path() + "/history.sqlite3 " + cut).c_str()), 0);
  auto cutDb = records::openRecordFile(cut, 1000, earlier);
  ASSERT_TRUE(cutDb.db) << cutDb.cause;
  // Deletes every drill whose local start is on or after the midnight that ends today.
  ASSERT_TRUE(
      cutDb.db->exec("DELETE FROM drills WHERE started_ms / 1000 + started_offset * 60 >= " +
                         std::to_string(sys_seconds(today + days(1)).time_since_epoch().count()),
                     cause))
      << cause;
  const auto before = records::readNotebook(*cutDb.db, today, {}, cause);
  ASSERT_TRUE(before) << cause;
  // Equal sizes are required first, so the indexed comparison below stays within both lists.
  ASSERT_EQ(whole->size(), before->size());
  for (std::size_t i = 0; i < whole->size(); ++i) {
    EXPECT_EQ((*whole)[i].dividend, (*before)[i].dividend);
    EXPECT_EQ((*whole)[i].place.due, (*before)[i].place.due);
    EXPECT_EQ((*whole)[i].lastMissed, (*before)[i].lastMissed);
  }
}

}  // namespace
