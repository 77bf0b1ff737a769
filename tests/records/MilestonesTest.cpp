// What a certificate can say, from a hand-made record: seven days in a row
// up to yesterday, 140 problems right at the first try, one fact learnt out
// of the notebook and one still in it; and nothing once the run is broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/HandMadeRecord.h"
#include "records/Milestones.h"
#include "records/RecordFile.h"

namespace {

using namespace handmade;
using std::chrono::days;

const records::Day D = date(2026, 12, 17);

records::Moment noon(records::Day day) { return {msAt(day, 12, 0), Japan}; }

class MilestonesRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    opened_ = records::openRecordFile(folder_.path() + "/records.sqlite3", 1000, noon(D));
    ASSERT_TRUE(opened_.db) << opened_.cause;
    std::vector<records::Event> events;
    std::int64_t id = 1;
    // A drill every evening from a week ago to yesterday, 20 right at once.
    for (int back = 7; back >= 1; --back)
      handmade::drill(events, id++, "even", msAt(D - days(back), 19, 0), Japan,
                      std::vector<Problem>(20, Problem{12, 3, 0}), records::Results{20, 0, 100, 60},
                      msAt(D - days(back), 19, 30));
    // 6 ÷ 2 missed, then right whenever due until it leaves the notebook.
    const int sixByTwo[][2] = {{20, 1}, {19, 0}, {17, 0}, {13, 0}, {5, 0}};
    for (const auto& [back, wrong] : sixByTwo)
      handmade::drill(events, id++, "even", msAt(D - days(back), 8, 0), Japan, {{6, 2, wrong}},
                      std::nullopt, msAt(D - days(back), 8, 5));
    // 8 ÷ 2 missed the day before yesterday: still in the notebook.
    handmade::drill(events, id++, "even", msAt(D - days(2), 8, 0), Japan, {{8, 2, 1}}, std::nullopt,
                    msAt(D - days(2), 8, 5));
    std::string cause;
    records::RecordWriter writer(*opened_.db);
    ASSERT_TRUE(writer.write(events, cause)) << cause;
  }

  std::vector<std::string> linesOn(records::Day today) {
    std::string cause;
    const auto reached = records::readMilestones(*opened_.db, noon(today), cause);
    EXPECT_TRUE(reached) << cause;
    return reached ? records::milestoneLines(*reached) : std::vector<std::string>{};
  }

  TempFolder folder_;
  records::OpenedFile opened_;
};

TEST_F(MilestonesRecord, WhatIsReachedAndWhatIsNot) {
  EXPECT_EQ(linesOn(D), (std::vector<std::string>{"7日つづけて練習しました",
                                                  "1回で正解した問題が 100問になりました",
                                                  "まちがいノートの問題を 1問 おぼえました"}));
  // Two days on, the run is broken; the hundred and the fact stay.
  EXPECT_EQ(linesOn(D + days(2)),
            (std::vector<std::string>{"1回で正解した問題が 100問になりました",
                                      "まちがいノートの問題を 1問 おぼえました"}));
  // Six days before, two days in a row, 40 right, 6 ÷ 2 still to come back once more.
  EXPECT_TRUE(linesOn(D - days(6)).empty());
}

}  // namespace
