// The review drill played through the main window over a prepared record:
// each drill button draws the facts of its kind due today, shuffled, a
// drill as long as the count chosen or the facts due; nothing due is said
// in the window; a review answered right is no longer due when asked again.
#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

#include "drill/DrillFixture.h"
#include "drill/ProgressLog.h"
#include "records/DueReviews.h"
#include "records/Recorder.h"
#include "tests/records/NotebookRecord.h"

namespace {

using Fact = std::pair<int, int>;  // dividend, divisor

class ReviewForm : public drilltest::DrillTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(record_.written()) << record_.cause();
    recorder_ = records::Recorder::writingInline(record_.file(), errors_);
    recorder_->clock = [this] { return records::Moment{now_.ms += 100, now_.offsetMinutes}; };
    due_.clock = [this] { return now_; };
    form.Events = recorder_.get();
    form.Review = &due_;
  }

  // Every problem of the drill that was started, in the order shown.
  std::vector<Fact> drillFacts() {
    std::vector<Fact> facts;
    for (std::int32_t i = 0; i < form.Drill.DrillSize; ++i) {
      const core::TProblem& p = form.Tables.Problems.at(static_cast<std::size_t>(i));
      facts.emplace_back(p.Dividend, p.Divisor);
    }
    return facts;
  }
  static std::set<Fact> setOf(const std::vector<Fact>& facts) {
    return {facts.begin(), facts.end()};
  }

  notebooktest::NotebookRecordFile record_;
  records::Moment now_ = notebooktest::notebookToday();
  std::ostringstream errors_;
  std::unique_ptr<records::Recorder> recorder_;
  records::DueReviews due_{record_.file(), [this] { recorder_->flush(); }, errors_};
};

TEST_F(ReviewForm, EachButtonDrawsTheDueFactsOfItsKind) {
  startEven();
  EXPECT_EQ(form.Drill.DrillSize, 2);  // of 10 chosen
  EXPECT_EQ(setOf(drillFacts()), (std::set<Fact>{{6, 2}, {9, 3}}));
  EXPECT_EQ(current().Quotient * current().Divisor, current().Dividend);

  startRemainder(3);
  EXPECT_EQ(setOf(drillFacts()), (std::set<Fact>{{7, 2}, {60, 9}}));
  EXPECT_EQ(current().Remainder, current().Dividend % current().Divisor);

  startHard();
  EXPECT_EQ(drillFacts(), (std::vector<Fact>{{60, 9}}));
  EXPECT_FALSE(form.Image64.Visible());  // the keypad is open
  EXPECT_TRUE(errors_.str().empty()) << errors_.str();
}

TEST_F(ReviewForm, FewerChosenThanDueTakesTheCountChosen) {
  // Twelve more even facts missed the day before: a drill of 10 takes ten,
  // never one twice; one of 20 takes all fourteen due.
  std::vector<records::Event> events;
  std::vector<handmade::Problem> problems;
  for (int divisor = 1; divisor <= 9; ++divisor) problems.push_back({divisor * 5, divisor, 1});
  for (int divisor = 1; divisor <= 3; ++divisor) problems.push_back({divisor * 7, divisor, 1});
  const std::int64_t start = handmade::msAt(handmade::date(2026, 12, 3), 18, 0);
  handmade::drill(events, 999, "even", start, handmade::Japan, problems, std::nullopt,
                  start + 60'000);
  {
    records::OpenedFile opened = records::openRecordFile(record_.file(), 1000, now_);
    std::string cause;
    ASSERT_TRUE(records::RecordWriter(*opened.db).write(events, cause)) << cause;
  }

  startEven(0);
  EXPECT_EQ(form.Drill.DrillSize, 10);
  EXPECT_EQ(setOf(drillFacts()).size(), 10u);
  startEven(1);
  EXPECT_EQ(form.Drill.DrillSize, 14);  // 12 new, 6 ÷ 2 and 9 ÷ 3
}

// A review says what it is and how long it is, in the log area and aloud,
// before its first problem; the log's lines below keep their places.
TEST_F(ReviewForm, AReviewSaysWhatItIsAndHowManyProblems) {
  startEven(3);  // 100 chosen, two due
  ASSERT_EQ(form.Drill.DrillSize, 2);
  const std::string said = form.Announcer.Take();
  EXPECT_EQ(said.rfind("ふくしゅう：「わりきれるわり算」 2もん", 0), 0u) << said;
  const auto shown = texts();
  const auto line = std::find_if(shown.begin(), shown.end(), [](const auto& op) {
    return op.text == "ふくしゅう：「わりきれるわり算」 2もん";
  });
  ASSERT_NE(line, shown.end());
  EXPECT_LT(line->y1 + 27, drill::logSlot(1).textY);  // above the first log line
  solve();
  EXPECT_EQ(texts().back().y1, drill::logSlot(1).textY);
  // An ordinary drill says nothing of the kind.
  form.Review = nullptr;
  startEven();
  EXPECT_EQ(form.Announcer.Take().find("ふくしゅう"), std::string::npos);
}

TEST_F(ReviewForm, NothingDueIsSaidInTheWindow) {
  now_ = {handmade::msAt(handmade::date(2026, 12, 1), 9, 0), handmade::Japan};
  startEven();
  const std::string said = form.Announcer.Take();
  EXPECT_NE(said.find("ふくしゅうする もんだいが ないよ"), std::string::npos) << said;
  EXPECT_NE(said.find("わりきれるわり算"), std::string::npos) << said;
  EXPECT_EQ(form.LogText[0], said);
  EXPECT_EQ(form.Drill.DrillSize, 0);
  EXPECT_TRUE(form.Image64.Visible());  // the keypad stays covered
  const auto shown = texts();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2].text, "「わりきれるわり算」は");
  type("123");  // nothing to answer
  EXPECT_EQ(form.Drill.CurrentNo, 0);
}

TEST_F(ReviewForm, AReviewAnsweredRightIsNoLongerDue) {
  startHard();
  ASSERT_EQ(form.Drill.DrillSize, 1);
  solve();
  startHard();
  EXPECT_EQ(form.Drill.DrillSize, 0);
  EXPECT_NE(form.LogText[0].find("むずかしい問題だけ"), std::string::npos);
  // Missed again, it is due again only tomorrow.
  startEven();
  solve(false);
  solve();
  startEven();
  EXPECT_EQ(form.Drill.DrillSize, 0);
  // The next day: the one missed again, and 8 ÷ 4, missed this morning.
  now_.ms += 24 * 3600 * 1000;
  startEven();
  EXPECT_EQ(form.Drill.DrillSize, 2);
  EXPECT_TRUE(setOf(drillFacts()).contains({8, 4}));
}

}  // namespace
