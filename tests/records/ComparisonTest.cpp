// "Getting better?": the newest stretch of a period against the one before,
// kind by kind, over prepared figures: better, worse, too little practice to
// say, and a pupil who moved on to a harder kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "records/Comparison.h"
#include "records/HandMadeRecord.h"

namespace {

using records::Day;
using std::chrono::days;

const Day Today = handmade::date(2026, 12, 17);

// A kind's practice: per problem seconds and first-try answers of each
// week, as seven daily points of problems each.
struct Week {
  const char* kind;
  int weeksAgo;  // 0: the last seven days
  std::int64_t problemsADay, firstTryADay, secondsADay;
};

records::ProgressFigures figures(const std::vector<Week>& weeks) {
  records::ProgressFigures f;
  f.last = Today;
  f.first = Today - days(27);
  for (const Week& w : weeks) {
    auto line = std::find_if(f.trend.begin(), f.trend.end(),
                             [&](const records::TrendLine& l) { return l.kind == w.kind; });
    if (line == f.trend.end()) line = f.trend.insert(f.trend.end(), records::TrendLine{w.kind, {}});
    for (int d = 6; d >= 0; --d)
      line->points.push_back(
          {Today - days(7 * w.weeksAgo + d), w.problemsADay, w.firstTryADay, w.secondsADay});
  }
  for (auto& line : f.trend)
    std::sort(line.points.begin(), line.points.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
  return f;
}

TEST(RecentChange, SaysBetterOrWorseOrNothing) {
  const auto& fourWeeks = records::ProgressPeriods[0];
  const struct {
    const char* what;
    std::vector<Week> weeks;
    std::optional<std::string> said;
  } cases[] = {
      {"better",
       {{"even", 1, 10, 8, 50}, {"even", 0, 10, 9, 42}},
       "この1週間は、その前の1週間より 1問あたり 0.8秒 はやく、1回で正解が 10% ふえました。"},
      {"worse",
       {{"even", 1, 10, 9, 42}, {"even", 0, 10, 8, 50}},
       "この1週間は、その前の1週間より 1問あたり 0.8秒 おそく、1回で正解が 10% へりました。"},
      {"the same",
       {{"even", 1, 10, 9, 42}, {"even", 0, 10, 9, 42}},
       "この1週間は、その前の1週間と くらべて 1問あたりの時間も 1回で正解も かわりません。"},
      {"too little this week", {{"even", 1, 10, 8, 50}, {"even", 0, 2, 2, 8}}, std::nullopt},
      {"nothing the week before", {{"even", 0, 10, 9, 42}}, std::nullopt},
      // Slower at hard drills than at even ones is no step back.
      {"moved on to harder", {{"even", 1, 10, 9, 30}, {"hard", 0, 10, 6, 90}}, std::nullopt},
      {"two kinds, one compared",
       {{"even", 1, 10, 8, 50}, {"even", 0, 10, 9, 42}, {"hard", 0, 10, 6, 90}},
       "この1週間は、その前の1週間より 1問あたり 0.8秒 はやく、1回で正解が 10% ふえました。"},
  };
  for (const auto& c : cases) {
    const auto change = records::recentChange(figures(c.weeks), fourWeeks);
    ASSERT_EQ(change.has_value(), c.said.has_value()) << c.what;
    if (change) {
      EXPECT_EQ(records::changeSentence(*change), *c.said) << c.what;
    }
  }
}

}  // namespace
