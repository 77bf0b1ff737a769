// The recorder with its writing posted to the window's event loop (where
// there is no thread to spare, as in a browser): nothing is written during
// the event itself, all of it in the turn that follows, and nothing is lost
// when the window goes before that turn comes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "records/RecordState.h"
#include "tests/records/RecordFixture.h"

namespace {

class PostedRecorderTest : public ::testing::Test {
 protected:
  PostedRecorderTest() {
    recorder = std::make_unique<records::Recorder>(
        home.location(), errors, [this](std::function<void()> task) { turns.push_back(task); });
    recorder->clock = recordtest::steppingClock();
  }

  void runTurns() {
    for (auto& turn : std::exchange(turns, {})) turn();
  }

  std::vector<records::DrillRecord> drills() {
    std::vector<records::DrillRecord> out;
    records::OpenedRecord record = records::openForReading(home.location().file(), records::now());
    std::string cause;
    if (record.db)
      records::forEachDrill(
          *record.db,
          [&](const records::DrillRecord& r) {
            out.push_back(r);
            return true;
          },
          cause);
    return out;
  }

  recordtest::TempFolder home;
  std::ostringstream errors;
  std::vector<std::function<void()>> turns;
  std::unique_ptr<records::Recorder> recorder;
};

TEST_F(PostedRecorderTest, WritesInTheTurnAfterTheEvents) {
  recorder->drillStarted(drill::DrillKind::Remainder, 10);
  EXPECT_TRUE(turns.empty()) << "nothing is posted before the record is started";
  recorder->start();
  ASSERT_EQ(turns.size(), 1u) << "what came before start is written in the first turn";
  const core::TProblem problem{.Divisor = 5, .Quotient = 3, .Dividend = 17, .Remainder = 2};
  recorder->problemShown(1, problem);
  recorder->wrongDigit(1, drill::AnswerCell::Quotient, 4);
  EXPECT_EQ(turns.size(), 1u) << "one turn writes all the events before it";
  EXPECT_TRUE(drills().empty());

  runTurns();
  auto written = drills();
  ASSERT_EQ(written.size(), 1u);
  ASSERT_EQ(written[0].problems.size(), 1u);
  EXPECT_EQ(written[0].problems[0].wrongDigits.size(), 1u);

  recorder->answeredRight(1);
  recorder->flush();  // the review reads the record: written at once
  written = drills();
  EXPECT_EQ(written[0].problems[0].firstTry, false);
  EXPECT_TRUE(written[0].problems[0].answerMs.has_value());

  recorder->resultsShown({.firstTry = 0, .mistakes = 1, .rate = 0, .seconds = 4});
  recorder.reset();  // the page goes before the turn comes
  written = drills();
  EXPECT_TRUE(written[0].drill.finished);
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
