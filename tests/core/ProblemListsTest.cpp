// The list builders and the hard list: exact orders, counts and what they
// leave alone.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/ProblemLists.h"

namespace {

using core::ProblemTables;
using core::TickedRows;
using core::TProblem;

// A table full of leftovers, with a distinct Status in every slot.
ProblemTables dirtyTables() {
  // Every one of the four number fields holds 7 or 5 and ProblemCount holds 999, so a builder that
  // forgets to overwrite a field or the count shows up. The Status values stay recognisable: slot
  // 6 holds 2 (6 % 4), and hard slot 3 holds 103.
  ProblemTables t;
  for (int i = 0; i < core::ProblemsSize; ++i)
    t.Problems[static_cast<std::size_t>(i)] = {7, 7, 7, 7, i % 4};
  for (int i = 0; i < core::HardProblemsSize; ++i)
    t.HardProblems[static_cast<std::size_t>(i)] = {5, 5, 5, 5, 100 + i};
  t.ProblemCount = 999;
  return t;
}

// Starts from a value-initialised TickedRows, in which every row is false, and sets only the
// listed rows. So rows({}) ticks nothing.
TickedRows rows(std::initializer_list<int> ticked) {
  TickedRows r{};
  for (int row : ticked) r[static_cast<std::size_t>(row)] = true;
  return r;
}

struct Fields {
  int divisor, quotient, dividend, remainder;
};

// Compares only the first four fields. Status is left to expectCleanTail, and the streamed index
// names the failing slot in the message.
void expectRecord(const ProblemTables& t, int index, Fields f) {
  const TProblem& p = t.Problems[static_cast<std::size_t>(index)];
  EXPECT_EQ(p.Divisor, f.divisor) << index;
  EXPECT_EQ(p.Quotient, f.quotient) << index;
  EXPECT_EQ(p.Dividend, f.dividend) << index;
  EXPECT_EQ(p.Remainder, f.remainder) << index;
}

// After every builder: the rest of the table is zero in its first four fields
// and every Status is what it was.
void expectCleanTail(const ProblemTables& t) {
  // The Status check runs over used slots as well as free ones, so it shows that no builder writes
  // Status. The OR of the four ints is 0 only when all four are 0.
  for (int i = 0; i < core::ProblemsSize; ++i) {
    const TProblem& p = t.Problems[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.Status, i % 4) << i;
    if (i >= t.ProblemCount) {
      EXPECT_EQ(p.Divisor | p.Quotient | p.Dividend | p.Remainder, 0) << i;
    }
  }
}

// Divisor is k / 9 + 1 and quotient is k % 9 + 1. For example, k = 10 gives 2 × 2 with dividend 4.
// The second copy repeats the same order from slot 81, so 2 × 81 = 162.
TEST(ProblemListsTest, EvenDivisionListHoldsThe81DivisionsTwice) {
  ProblemTables t = dirtyTables();
  core::buildEvenDivisionList(t);
  ASSERT_EQ(t.ProblemCount, 162);
  for (int k = 0; k < 81; ++k) {
    const int d = k / 9 + 1, q = k % 9 + 1;
    expectRecord(t, k, {d, q, d * q, 0});
    expectRecord(t, 81 + k, {d, q, d * q, 0});
  }
  expectCleanTail(t);
}

TEST(ProblemListsTest, RemainderListBlocksAndEnds) {
  ProblemTables t = dirtyTables();
  core::buildRemainderList(t);
  // Divisor d has d − 1 remainders times 9 quotients, which is 9(d − 1) records. Each block starts
  // where the smaller ones end: divisor 4 starts at 9 + 18 = 27, and the total is 9 × (1 + … + 8)
  // = 324.
  ASSERT_EQ(t.ProblemCount, 324);
  const std::map<int, int> blockStart = {{2, 0},   {3, 9},    {4, 27},  {5, 54},
                                         {6, 90},  {7, 135}, {8, 189}, {9, 252}};
  for (auto [divisor, start] : blockStart) {
    EXPECT_EQ(t.Problems[static_cast<std::size_t>(start)].Divisor, divisor);
    // The slot just before each start still holds the previous divisor, so the blocks are
    // contiguous and ascending.
    if (start > 0) {
      EXPECT_EQ(t.Problems[static_cast<std::size_t>(start - 1)].Divisor, divisor - 1);
    }
  }
  // Within a block, the remainder changes fastest and then the quotient: slots 9, 10 and 11 give
  // 3·1+1, 3·1+2 and 3·2+1. The block ends on 9·9+8 = 89.
  const std::pair<int, Fields> known[] = {
      {0, {2, 1, 3, 1}},   {1, {2, 2, 5, 1}},   {8, {2, 9, 19, 1}},  {9, {3, 1, 4, 1}},
      {10, {3, 1, 5, 2}},  {11, {3, 2, 7, 1}},  {321, {9, 9, 87, 6}}, {322, {9, 9, 88, 7}},
      {323, {9, 9, 89, 8}},
  };
  for (auto [index, fields] : known) expectRecord(t, index, fields);
  // 324 distinct (dividend, divisor) pairs mean that no problem appears twice.
  std::set<std::pair<int, int>> pairs;
  for (int i = 0; i < 324; ++i) {
    const TProblem& p = t.Problems[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.Dividend, p.Divisor * p.Quotient + p.Remainder);
    EXPECT_TRUE(p.Remainder >= 1 && p.Remainder < p.Divisor);
    pairs.insert({p.Dividend, p.Divisor});
  }
  EXPECT_EQ(pairs.size(), 324u);
  expectCleanTail(t);
}

// The remainder list fills 324 slots. The even list then stops at 162, and expectCleanTail demands
// zeros in slots 162 to 323, so the even builder clears past its own records.
TEST(ProblemListsTest, EvenListAfterRemainderListClearsTheRest) {
  ProblemTables t = dirtyTables();
  core::buildRemainderList(t);
  core::buildEvenDivisionList(t);
  EXPECT_EQ(t.ProblemCount, 162);
  expectCleanTail(t);
}

// For each case, expected pairs a slot with its record and count is the ProblemCount that must
// result. The row number lands in Divisor and Dividend is Divisor × Quotient.
TEST(ProblemListsTest, MultiplicationListsFollowTheTickedRows) {
  struct Case {
    const char* name;
    TickedRows ticked;
    bool withoutZero;
    std::vector<std::pair<int, Fields>> expected;  // index, record
    int count;
  };
  // Row 0 gives 0 × 0 to 0 × 9, which is 10 records. The without-zero builder drops row 0 and
  // quotient 0, leaving 9 × 9 = 81 records. Ticked rows follow in ascending order except row 0,
  // which comes last: with every row ticked, it fills slots 90 to 99.
  const Case cases[] = {
      {"none ticked", rows({}), false, {}, 0},
      {"none ticked, without 0", rows({}), true, {}, 0},
      {"only row 0", rows({0}), false,
       {{0, {0, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {5, {0, 5, 0, 0}}, {9, {0, 9, 0, 0}}}, 10},
      {"only row 0, without 0", rows({0}), true, {}, 0},
      {"rows 1 and 9", rows({1, 9}), false,
       {{0, {1, 0, 0, 0}}, {1, {1, 1, 1, 0}}, {9, {1, 9, 9, 0}}, {10, {9, 0, 0, 0}},
        {19, {9, 9, 81, 0}}}, 20},
      {"all rows: row 0 last", rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), false,
       {{89, {9, 9, 81, 0}}, {90, {0, 0, 0, 0}}, {99, {0, 9, 0, 0}}}, 100},
      {"rows 1–9", rows({1, 2, 3, 4, 5, 6, 7, 8, 9}), false, {}, 90},
      {"all rows without 0", rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), true,
       {{0, {1, 1, 1, 0}}, {1, {1, 2, 2, 0}}, {80, {9, 9, 81, 0}}}, 81},
      {"rows 1–9 without 0", rows({1, 2, 3, 4, 5, 6, 7, 8, 9}), true, {}, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh dirty table, so no case sees the output of the one before.
    ProblemTables t = dirtyTables();
    if (c.withoutZero)
      core::buildMultiplicationListWithoutZero(t, c.ticked);
    else
      core::buildMultiplicationList(t, c.ticked);
    EXPECT_EQ(t.ProblemCount, c.count);
    for (auto [index, fields] : c.expected) expectRecord(t, index, fields);
    for (int i = 0; i < t.ProblemCount; ++i) {
      const TProblem& p = t.Problems[static_cast<std::size_t>(i)];
      EXPECT_EQ(p.Dividend, p.Divisor * p.Quotient);
      if (c.withoutZero) {
        EXPECT_TRUE(p.Divisor >= 1 && p.Quotient >= 1);
      }
    }
    expectCleanTail(t);
  }
}

// b starts from a table that is already built, with a count of 324. Equal Problems means the
// result does not depend on what the previous build left behind.
TEST(ProblemListsTest, BuildingTwiceGivesTheSameTable) {
  ProblemTables a = dirtyTables();
  core::buildRemainderList(a);
  ProblemTables b = a;
  core::buildRemainderList(b);
  EXPECT_EQ(a.Problems, b.Problems);
}

// buildHardList sets ProblemCount to 100 and writes only HardProblems. Problems, dirty values
// included, must come out untouched.
TEST(HardListTest, HoldsTheBuiltInListInOrder) {
  ProblemTables t = dirtyTables();
  const auto problemsBefore = t.Problems;
  core::buildHardList(t);
  EXPECT_EQ(t.ProblemCount, 100);
  EXPECT_EQ(t.Problems, problemsBefore);

  const auto& h = t.HardProblems;
  EXPECT_EQ(h[0], (TProblem{9, 6, 60, 6, 100}));
  EXPECT_EQ(h[95], (TProblem{7, 0, 4, 4, 195}));
  EXPECT_EQ(h[99], (TProblem{9, 7, 71, 8, 199}));

  std::map<int, int> divisorCounts;
  std::set<std::pair<int, int>> pairs;
  int quotientZero = 0;
  for (int i = 0; i < 100; ++i) {
    const TProblem& p = h[static_cast<std::size_t>(i)];
    ++divisorCounts[p.Divisor];
    pairs.insert({p.Dividend, p.Divisor});
    if (p.Quotient == 0) ++quotientZero;
    EXPECT_EQ(p.Dividend, p.Divisor * p.Quotient + p.Remainder);
    EXPECT_TRUE(p.Remainder >= 1 && p.Remainder < p.Divisor) << i;
    EXPECT_LE(p.Quotient, 8);
    EXPECT_EQ(p.Status, 100 + i);
    EXPECT_TRUE(p.Dividend >= 4 && p.Dividend <= 80);
  }
  // The divisor counts sum to 3 + 4 + 12 + 22 + 23 + 36 = 100, one for each slot.
  EXPECT_EQ(divisorCounts, (std::map<int, int>{{3, 3}, {4, 4}, {6, 12}, {7, 22}, {8, 23}, {9, 36}}));
  EXPECT_EQ(quotientZero, 1);
  EXPECT_EQ(pairs.size(), 100u);
}

// The swap and the stray remainder must both be undone, so the build writes every field it owns in
// every hard slot and does not skip slots that look filled.
TEST(HardListTest, RebuildingPutsTheOrderBack) {
  ProblemTables t;
  core::buildHardList(t);
  const auto fresh = t.HardProblems;
  std::swap(t.HardProblems[0], t.HardProblems[99]);
  t.HardProblems[5].Remainder = 42;
  core::buildHardList(t);
  EXPECT_EQ(t.HardProblems, fresh);
}

}  // namespace
