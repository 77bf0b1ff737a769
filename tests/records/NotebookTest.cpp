// The mistake notebook: the spacing rule over simulated days, and the
// notebook read from a record (order, filters, a forgotten record).
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "records/Forget.h"
#include "records/Notebook.h"
#include "records/Progress.h"
#include "tests/records/NotebookRecord.h"

namespace {

using records::Day;
using std::chrono::days;

// Every spacing case gives its answers as day offsets from Day0, so each expected due day is a
// small number added to it.
const Day Day0 = handmade::date(2026, 12, 1);

// An answer on day n: right at the first try, or missed.
struct Answer {
  // Offset in days from Day0; answers on the same day keep their listed order.
  int day;
  // True when answered right at the first try, false for a miss.
  bool firstTry;
};

// One scenario of the spacing rule; `what` only labels it in the source, since the generated test
// names use the index.
struct RuleCase {
  const char* what;
  std::vector<Answer> answers;
  std::optional<std::pair<int, int>> place;  // step and day due; none: not in the notebook
};

class SpacingRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SpacingRule, PlaceAfterTheAnswers) {
  std::vector<records::FactAnswer> history;
  // History is built in the listed order, so each case must list its answers in time order for the
  // rule to see them as they happened.
  for (const Answer& a : GetParam().answers) history.push_back({Day0 + days(a.day), a.firstTry});
  const std::optional<records::NotebookPlace> place = records::notebookPlace(history);
  // Presence is checked first so that a mismatch stops here, before either optional is
  // dereferenced below.
  ASSERT_EQ(place.has_value(), GetParam().place.has_value());
  if (!place) return;
  EXPECT_EQ(place->step, GetParam().place->first);
  EXPECT_EQ(place->due, Day0 + days(GetParam().place->second));
}

// Named flags keep the case table readable as Right or Missed instead of bare booleans.
constexpr bool Right = true, Missed = false;

// Traced from the cases: a miss on day 0 puts the fact at step 0, due day 1. Right on day 1 gives
// step 1, due day 3, and right on day 3 gives step 2, due day 7. Right on day 7 gives step 3, due
// day 15, and right on day 15 takes it out. A right answer before the due day changes nothing,
// while a late one counts from its own day (day 5 gives due day 7). Names are "Case" plus the
// index because the descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    OverDays, SpacingRule,
    ::testing::Values(
        RuleCase{"never missed, never in", {{0, Right}, {1, Right}}, std::nullopt},
        RuleCase{"a miss enters, due the next day", {{0, Missed}}, std::pair{0, 1}},
        RuleCase{"right the same day changes nothing", {{0, Missed}, {0, Right}}, std::pair{0, 1}},
        RuleCase{"right when due: up a step, two days", {{0, Missed}, {1, Right}}, std::pair{1, 3}},
        RuleCase{"right before due changes nothing",
                 {{0, Missed}, {1, Right}, {2, Right}},
                 std::pair{1, 3}},
        RuleCase{"right late still counts", {{0, Missed}, {5, Right}}, std::pair{1, 7}},
        RuleCase{"four days, then eight",
                 {{0, Missed}, {1, Right}, {3, Right}, {7, Right}},
                 std::pair{3, 15}},
        RuleCase{"past the last step it leaves",
                 {{0, Missed}, {1, Right}, {3, Right}, {7, Right}, {15, Right}},
                 std::nullopt},
        RuleCase{"missed again starts over",
                 {{0, Missed}, {1, Right}, {3, Right}, {4, Missed}},
                 std::pair{0, 5}},
        RuleCase{"missed after leaving comes back",
                 {{0, Missed}, {1, Right}, {3, Right}, {7, Right}, {15, Right}, {20, Missed}},
                 std::pair{0, 21}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Reads the hand-made notebook record, whose expected contents are listed in NotebookRecord.h.
class NotebookReading : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(record_.written()) << record_.cause(); }

  using Fact = std::tuple<int, int, int, std::string>;  // dividend, divisor, step, due
  // Opens the record afresh on every call and reads the notebook for the local day of
  // notebookToday. Each fact is flattened to dividend, divisor, step and ISO due day. On a failed
  // read the EXPECT records the cause and an empty list is returned, so the caller's comparison
  // fails too.
  std::vector<Fact> read(const records::NotebookFilter& filter) {
    records::OpenedFile opened =
        records::openRecordFile(record_.file(), 1000, {0, handmade::Japan});
    std::string cause;
    const Day today = records::localDay(notebooktest::notebookToday());
    const auto facts = records::readNotebook(*opened.db, today, filter, cause);
    EXPECT_TRUE(facts) << cause;
    std::vector<Fact> out;
    for (const auto& f : facts.value_or(std::vector<records::NotebookFact>{}))
      out.emplace_back(f.dividend, f.divisor, f.place.step, records::isoDay(f.place.due));
    return out;
  }

  notebooktest::NotebookRecordFile record_;
};

// The overdue 7 ÷ 2 comes first, then the three due today, then 8 ÷ 4, which is due the day after.
TEST_F(NotebookReading, DueFirstThenByTheDayTheyComeBack) {
  EXPECT_EQ(read({}), (std::vector<Fact>{{7, 2, 0, "2026-12-02"},
                                         {6, 2, 1, "2026-12-04"},
                                         {9, 3, 0, "2026-12-04"},
                                         {60, 9, 0, "2026-12-04"},
                                         {8, 4, 0, "2026-12-05"}}));
}

TEST_F(NotebookReading, FiltersTakeTheDueOrTheRecentlyMissed) {
  // Only 8 ÷ 4 is dropped: it is the one fact whose due day is after today.
  EXPECT_EQ(read({.dueOnly = true, .missedSince = std::nullopt}).size(), 4u);
  // Only the facts last missed on or after the given day remain: 6 ÷ 2 and 7 ÷ 2, missed earlier,
  // are left out, and due-first order still holds.
  EXPECT_EQ(read({.dueOnly = false, .missedSince = handmade::date(2026, 12, 3)}),
            (std::vector<Fact>{
                {9, 3, 0, "2026-12-04"}, {60, 9, 0, "2026-12-04"}, {8, 4, 0, "2026-12-05"}}));
}

// After forgetting, reading still succeeds, since read's EXPECT must pass, but it yields no facts.
TEST_F(NotebookReading, AForgottenRecordLeavesAnEmptyNotebook) {
  std::string cause;
  ASSERT_TRUE(records::forgetEverything(records::Location{record_.folder()}, cause)) << cause;
  EXPECT_TRUE(read({}).empty());
}

}  // namespace
