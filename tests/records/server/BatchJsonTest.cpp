// A batch as the browser sends it: written and read back unchanged, read
// strictly, its rows held to the server's bounds, and turned into the
// server's inserts.
#include <gtest/gtest.h>

#include "records/server/BatchJson.h"

namespace records::server {
namespace {

constexpr std::int64_t Noon = 1797595200000;  // 2026-12-18 12:00 UTC

// Two drills cover both shapes: a finished one with every optional field set, and an unfinished
// one with its end and results empty and a negative offset. Each drill has one problem, and only
// the first has a wrong digit.
BatchRows sample() {
  BatchRows rows;
  // This id is above 2^53, so a JSON number read as a double could not hold it exactly.
  rows.drills.push_back({9123372036854775807, "remainder", 10, Noon, 540, Noon + 60000, 540, true,
                         9, 1, 90, 60});
  rows.drills.push_back(
      {42, "even", 5, Noon, -300, std::nullopt, std::nullopt, false, {}, {}, {}, {}});
  rows.problems.push_back({9123372036854775807, 1, 65, 9, 7, 2, Noon + 1000, true, 2300});
  // A problem not yet answered: its first try and answer time are empty, so their nulls are
  // encoded.
  rows.problems.push_back({42, 5, 0, 1, 0, 0, Noon, std::nullopt, std::nullopt});
  rows.wrongDigits.push_back({9123372036854775807, 1, 1, "quotient", 6, 1200});
  return rows;
}

TEST(BatchJsonTest, ReadsBackWhatItWrites) {
  const BatchRows rows = sample();
  const std::string text = encodeBatch(rows);
  // Ids as strings: a browser's numbers would round the first one.
  EXPECT_NE(text.find("\"id\":\"9123372036854775807\""), std::string::npos) << text;
  std::string cause;
  const auto read = decodeBatch(text, cause);
  ASSERT_TRUE(read) << cause;
  // Whole-struct equality checks every field after the round trip, including the nulls and the
  // large id.
  EXPECT_EQ(*read, rows);
  // count() adds the rows of every table: 2 drills + 2 problems + 1 wrong digit = 5.
  EXPECT_EQ(read->count(), 5);
  // An empty result means no row breaks a bound. The sample must pass so that each case in
  // HoldsRowsToTheServersBounds fails only through its one edit.
  EXPECT_FALSE(checkBatch(*read));
  // A table without rows may be left out.
  const auto empty = decodeBatch(R"({"drills":[]})", cause);
  ASSERT_TRUE(empty) << cause;
  EXPECT_EQ(empty->count(), 0);
}

TEST(BatchJsonTest, RefusesAnythingButTheRowsItsFields) {
  const std::string drill =
      R"("id":"7","kind":"even","size":10,"started_ms":1797595200000,"started_offset":540,)"
      R"("ended_ms":null,"ended_offset":null,"finished":false,"first_try":null,)"
      R"("mistakes":null,"rate":null,"seconds":null)";
  // Wraps one drill's fields as the only row of drills. The unedited drill must decode first, so
  // each case below fails only through its splice.
  const auto batch = [&](const std::string& fields) { return "{\"drills\":[{" + fields + "}]}"; };
  std::string cause;
  ASSERT_TRUE(decodeBatch(batch(drill), cause)) << cause;
  // Cases are built by splicing the valid drill. For example, substr(find(",") + 1) drops the
  // leading id field, and the size cases replace only the text between "size" and ",started_ms".
  const struct {
    std::string text;
    std::string fault;
  } cases[] = {
      {"[]", "the batch is not an object"},
      {"{\"drills\":[], \"pupil\":[]}", "pupil: not a table of the batch"},
      {"{\"drills\":{}}", "drills: not an array"},
      {"{\"drills\":[1]}", "drills[0]: not an object"},
      {batch(drill + ",\"pupil\":\"hanako\""), "drills[0].pupil: not a field of this row"},
      {batch(drill.substr(drill.find(",") + 1)), "drills[0].id: missing"},
      {batch("\"id\":7," + drill.substr(drill.find(",") + 1)), "drills[0].id: not an id"},
      {batch("\"id\":\"99999999999999999999\"," + drill.substr(drill.find(",") + 1)),
       "drills[0].id: not an id"},
      {batch("\"id\":\"7 \"," + drill.substr(drill.find(",") + 1)), "drills[0].id: not an id"},
      {batch(drill.substr(0, drill.find("\"size\"")) + "\"size\":10.5" +
             drill.substr(drill.find(",\"started_ms\""))),
       "drills[0].size: not a whole number"},
      {batch(drill.substr(0, drill.find("\"size\"")) + "\"size\":1e1" +
             drill.substr(drill.find(",\"started_ms\""))),
       "drills[0].size: not a whole number"},
      {batch(drill.substr(0, drill.find("\"size\"")) + "\"size\":2147483648" +
             drill.substr(drill.find(",\"started_ms\""))),
       "drills[0].size: out of range"},
      {batch(drill.substr(0, drill.find("\"size\"")) + "\"size\":null" +
             drill.substr(drill.find(",\"started_ms\""))),
       "drills[0].size: not a whole number"},
      {batch(drill.substr(0, drill.find("\"finished\"")) + "\"finished\":0" +
             drill.substr(drill.find(",\"first_try\""))),
       "drills[0].finished: not true or false"},
      {"{\"drills\":[{" + drill + "}", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // cause is cleared because decodeBatch writes into the same string on every call.
    cause.clear();
    EXPECT_FALSE(decodeBatch(c.text, cause)) << c.text;
    // The fault only has to appear somewhere in cause, so the message may carry more around it.
    EXPECT_NE(cause.find(c.fault), std::string::npos) << c.text << "\n  said: " << cause;
  }
}

TEST(BatchJsonTest, HoldsRowsToTheServersBounds) {
  const struct {
    // A plain function pointer: the captureless lambdas below convert to it.
    void (*change)(BatchRows&);
    const char* fault;
  } cases[] = {
      {[](BatchRows& r) { r.drills[0].kind = "hardest"; }, "drills[0].kind"},
      {[](BatchRows& r) { r.drills[1].size = 0; }, "drills[1].size"},
      {[](BatchRows& r) { r.drills[0].id = -5; }, "drills[0].id"},
      {[](BatchRows& r) { r.drills[0].startedMs = 0; }, "drills[0].started_ms"},
      {[](BatchRows& r) { r.drills[0].endedMs = Noon - 1; }, "drills[0].ended_ms"},
      {[](BatchRows& r) { r.drills[0].endedOffset.reset(); }, "drills[0].ended_ms"},
      {[](BatchRows& r) { r.drills[0].firstTry = 11; }, "drills[0].first_try"},
      {[](BatchRows& r) { r.drills[1].finished = true; }, "drills[1].finished"},
      {[](BatchRows& r) { r.problems[0].divisor = 0; }, "problems[0].divisor"},
      {[](BatchRows& r) { r.problems[0].remainder = 9; }, "problems[0].remainder"},
      {[](BatchRows& r) { r.problems[0].dividend = 64; }, "problems[0].dividend"},
      {[](BatchRows& r) { r.problems[1].place = 101; }, "problems[1].place"},
      {[](BatchRows& r) { r.problems[0].answerMs = -1; }, "problems[0].answer_ms"},
      {[](BatchRows& r) { r.wrongDigits[0].cell = "dividend"; }, "wrong_digits[0].cell"},
      {[](BatchRows& r) { r.wrongDigits[0].digit = 10; }, "wrong_digits[0].digit"},
  };
  for (const auto& c : cases) {
    BatchRows rows = sample();
    c.change(rows);
    const auto fault = checkBatch(rows);
    ASSERT_TRUE(fault) << c.fault;
    // rfind(fault, 0) == 0 means the message starts with that row and field. For example,
    // resetting endedOffset alone must be reported under ended_ms.
    EXPECT_EQ(fault->rfind(c.fault, 0), 0u) << *fault;
  }
}

TEST(BatchJsonTest, InsertsEachTableAsArrays) {
  BatchRows rows = sample();
  // The quote and backslash test the array escaping. insertSteps does not apply the bounds, so
  // this cell is still encoded.
  rows.wrongDigits[0].cell = "quo\"t\\e";  // bounds are not the arrays' business
  const std::vector<Step> steps = insertSteps(rows);
  // One step for each table that has rows, in the order drills, problems, wrong digits.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].prepared, "drimo_drills");
  ASSERT_EQ(steps[0].values.size(), 12u);
  // Each column becomes one array literal holding that column of every row, in row order.
  EXPECT_EQ(steps[0].values[0], "{9123372036854775807,42}");
  EXPECT_EQ(steps[0].values[1], "{\"remainder\",\"even\"}");
  // ended_ms: Noon + 60000 = 1797595260000 for the finished drill, and NULL for the unfinished
  // one.
  EXPECT_EQ(steps[0].values[5], "{1797595260000,NULL}");
  // Booleans are written t and f.
  EXPECT_EQ(steps[0].values[7], "{t,f}");
  ASSERT_EQ(steps[1].values.size(), 9u);
  EXPECT_EQ(steps[1].values[7], "{t,NULL}");
  // Inside the element, a quote becomes \" and a backslash becomes \\, and the element is wrapped
  // in quotes.
  EXPECT_EQ(steps[2].values[3], "{\"quo\\\"t\\\\e\"}");
  EXPECT_TRUE(insertSteps({}).empty());
  rows.drills.clear();
  // With drills emptied, that table's step is skipped rather than sent with empty arrays.
  EXPECT_EQ(insertSteps(rows).front().prepared, "drimo_problems");
}

}  // namespace
}  // namespace records::server
