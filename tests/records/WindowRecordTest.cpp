// The pupil's window's record through the real record module: events told
// before the module opens reach the file with the moments they happened, a
// window closed before its first frame still has them written, and a module
// that is not there is said once while the drill goes on.
#include <gtest/gtest.h>

#include <sstream>

#include "records/Reading.h"
#include "records/RecordState.h"
#include "records/WindowRecord.h"
#include "tests/records/RecordFixture.h"

namespace {

constexpr std::int64_t Started = 1'797'487'200'000LL;  // 2026-12-17 15:00 in Japan

// Tells a drill of one problem answered right at the first try, 2 s after
// its start.
void playOneProblem(records::WindowRecord& record) {
  record.clock = [] { return records::Moment{Started, 9 * 60}; };
  record.drillStarted(drill::DrillKind::Even, 10);
  core::TProblem problem;
  problem.Dividend = 42;
  problem.Divisor = 6;
  problem.Quotient = 7;
  record.problemShown(1, problem);
  record.clock = [] { return records::Moment{Started + 2000, 9 * 60}; };
  record.answeredRight(1);
}

std::vector<records::DrillRecord> drillsIn(const std::string& file) {
  records::OpenedRecord opened = records::openForReading(file, records::now());
  std::vector<records::DrillRecord> drills;
  if (!opened.db) {
    ADD_FAILURE() << opened.cause;
    return drills;
  }
  std::string cause;
  EXPECT_TRUE(records::forEachDrill(
      *opened.db,
      [&](const records::DrillRecord& d) {
        drills.push_back(d);
        return true;
      },
      cause))
      << cause;
  return drills;
}

// Held until start(), or until the window closes without a first frame.
TEST(WindowRecordTest, EventsToldBeforeTheModuleOpensKeepTheirMoments) {
  for (const bool firstFrame : {true, false}) {
    SCOPED_TRACE(firstFrame ? "started after the first frame" : "closed before it");
    recordtest::TempFolder home;
    std::ostringstream errors;
    {
      records::WindowRecord record(home.location(), DRIMO_MODULE_FOLDER, errors);
      playOneProblem(record);
      if (firstFrame) record.start();
      record.windowClosed();
    }
    EXPECT_EQ(errors.str(), "");
    const std::vector<records::DrillRecord> drills = drillsIn(home.location().file());
    ASSERT_EQ(drills.size(), 1u);
    EXPECT_EQ(drills[0].drill.started.ms, Started);
    ASSERT_EQ(drills[0].problems.size(), 1u);
    EXPECT_EQ(drills[0].problems[0].dividend, 42);
    EXPECT_EQ(drills[0].problems[0].shownMs, Started);
    ASSERT_TRUE(drills[0].problems[0].answerMs);
    EXPECT_EQ(*drills[0].problems[0].answerMs, 2000);  // after it was shown
  }
}

TEST(WindowRecordTest, MissingModuleIsSaidOnceAndTheDrillGoesOn) {
  recordtest::TempFolder home;
  std::ostringstream errors;
  {
    records::WindowRecord record(home.location(), home.path() + "/nowhere", errors);
    playOneProblem(record);
    record.start();
    playOneProblem(record);
    EXPECT_TRUE(record.dueToday().empty());
    record.windowClosed();
  }
  EXPECT_EQ(errors.str(),
            "drimo: learning record: cannot load drimo-record.so (" + home.path() +
                "/nowhere/drimo-record.so: cannot open shared object file: No such file or "
                "directory); nothing is recorded\n");
  EXPECT_FALSE(std::filesystem::exists(home.location().folder));
}

}  // namespace
