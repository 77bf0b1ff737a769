// The generator's sequence and the shuffle built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Random.h"
#include "core/Shuffle.h"

namespace {

using core::Random;
using core::TProblem;

// The clock is pinned to the seed, so any reseed from the clock lands on that same state again.
// NothingToShuffleStillReseeds relies on this.
Random fromState(std::uint32_t state) {
  Random r;
  r.RandomState = state;
  r.clock = [state] { return state; };
  return r;
}

// Each RandomFraction call advances RandomState once. The five states recorded are the ones seen
// after each step from 0.
TEST(RandomTest, StatesAndDrawsFromZero) {
  Random states = fromState(0);
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < 5; ++i) {
    states.RandomFraction();
    seen.push_back(states.RandomState);
  }
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1u, 134775814u, 3698175007u, 870078620u,
                                               1172187917u}));

  Random draws = fromState(0);
  std::vector<int> below;
  for (int i = 0; i < 5; ++i) below.push_back(draws.RandomBelow(100));
  // These are the same five states scaled to 100 and truncated. For example, 3698175007 / 2³² ≈
  // 0.861 gives 86, and 134775814 / 2³² ≈ 0.031 gives 3.
  EXPECT_EQ(below, (std::vector<int>{0, 3, 86, 20, 27}));
}

TEST(RandomTest, EmptyOrNegativeRangeGivesZeroButStillSteps) {
  // A count of zero or less returns 0 but still takes a step. The state is 1 afterwards, exactly
  // as after one real draw from 0.
  for (int n : {0, -1, INT32_MIN}) {
    Random r = fromState(0);
    EXPECT_EQ(r.RandomBelow(n), 0);
    EXPECT_EQ(r.RandomState, 1u);
  }
}

TEST(RandomTest, FractionIsStateOverTwoToThe32) {
  Random r = fromState(0);
  // The first step from 0 gives state 1, so the first fraction is the smallest value above zero.
  EXPECT_DOUBLE_EQ(r.RandomFraction(), 1.0 / 4294967296.0);
  EXPECT_DOUBLE_EQ(r.RandomFraction(), 134775814.0 / 4294967296.0);
}

TEST(RandomTest, ClockReseedChangesTheState) {
  Random r;
  r.ReseedFromClock();
  const std::uint32_t first = r.RandomState;
  // The monotonic counter moves between two reads.
  std::uint32_t second = first;
  // The loop reseeds up to 1000 times and stops at the first state that differs.
  for (int i = 0; i < 1000 && second == first; ++i) {
    r.ReseedFromClock();
    second = r.RandomState;
  }
  EXPECT_NE(first, second);
}

// The n records carry the letters A = 1, B = 2 and so on in all four number fields, plus two extra
// records beyond the count. Status is 100 + i, so any movement of Status can be seen.
std::vector<TProblem> lettered(int n) {
  std::vector<TProblem> table(static_cast<std::size_t>(n) + 2);
  for (int i = 0; i < n + 2; ++i) table[static_cast<std::size_t>(i)] = {i + 1, i + 1, i + 1, i + 1, 100 + i};
  return table;
}

std::vector<int> order(const std::vector<TProblem>& table, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(table[static_cast<std::size_t>(i)].Divisor);
  return out;
}

// From state 0, one record stays put, two records swap, and five records come out as shown.
TEST(ShuffleTest, WorkedOrdersFromStateZero) {
  struct Case {
    int count;
    std::vector<int> expected;  // A = 1, B = 2, …
  };
  const Case cases[] = {
      {1, {1}},
      {2, {2, 1}},
      {5, {3, 5, 4, 2, 1}},  // C, E, D, B, A
  };
  for (const Case& c : cases) {
    auto table = lettered(c.count);
    Random r = fromState(0);
    core::shuffleProblems(table, c.count, r);
    EXPECT_EQ(order(table, c.count), c.expected) << c.count << " records";
    // Each record draws once; records past the count and every Status stay.
    Random expectedState = fromState(0);
    // RandomBelow(1) steps the state exactly like any draw, so count such calls reproduce the
    // state after one draw per record.
    for (int i = 0; i < c.count; ++i) expectedState.RandomBelow(1);
    EXPECT_EQ(r.RandomState, expectedState.RandomState);
    for (int i = 0; i < c.count + 2; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i)].Status, 100 + i);
    // The first record past the count must still hold count + 1, so the shuffle never reaches
    // beyond the count.
    EXPECT_EQ(table[static_cast<std::size_t>(c.count)].Divisor, c.count + 1);
  }
}

// With a count of 0 or −5 the table stays as it was. Yet the state ends at 77, the clock's value,
// rather than the 5 set just before, so the shuffle reseeds from the clock before checking the
// count.
TEST(ShuffleTest, NothingToShuffleStillReseeds) {
  for (int count : {0, -5}) {
    auto table = lettered(3);
    const auto before = table;
    Random r = fromState(77);
    r.RandomState = 5;
    core::shuffleProblems(table, count, r);
    EXPECT_EQ(table, before);
    EXPECT_EQ(r.RandomState, 77u);
  }
}

// Dividend i makes all 162 records distinct, so sorting on the four fields compares them as a
// multiset. Each seed shuffles the result of the previous one.
TEST(ShuffleTest, KeepsTheMultisetAndNeverDrawsTheLastIndex) {
  std::vector<TProblem> table(162);
  for (int i = 0; i < 162; ++i) table[static_cast<std::size_t>(i)] = {i % 9 + 1, i / 9, i, i % 7, 3};
  auto sorted = [](std::vector<TProblem> t) {
    std::sort(t.begin(), t.end(), [](const TProblem& a, const TProblem& b) {
      return std::tie(a.Divisor, a.Quotient, a.Dividend, a.Remainder) <
             std::tie(b.Divisor, b.Quotient, b.Dividend, b.Remainder);
    });
    return t;
  };
  const auto before = sorted(table);
  for (std::uint32_t seed : {0u, 1u, 123456789u, 0xFFFFFFFFu}) {
    Random partners = fromState(seed);
    // For these seeds, 162 partner draws over 161 all stay below 161, so no draw picks slot 161.
    for (int i = 0; i < 162; ++i) EXPECT_LT(partners.RandomBelow(161), 161);
    Random r = fromState(seed);
    core::shuffleProblems(table, 162, r);
    EXPECT_EQ(sorted(table), before);
  }
}

// The span covers ten records, and 1000 is far more than that. The ten values still sorting to 1
// to 10 shows that the shuffle kept to the span and lost or duplicated nothing.
TEST(ShuffleTest, CountBeyondTheTableStopsAtItsEnd) {
  std::vector<TProblem> table = lettered(8);
  std::span<TProblem> firstTen(table.data(), 10);
  Random r = fromState(3);
  core::shuffleProblems(firstTen, 1000, r);
  std::vector<int> values = order(table, 10);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
