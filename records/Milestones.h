// What a child has achieved, drawn from the record for a certificate: days
// practised in a row up to today, problems right at the first try in all,
// and facts learnt out of the mistake notebook. Only what is reached counts:
// a week in a row, each hundred problems, one fact learnt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"
#include "records/ProgressPeriods.h"

namespace records {

struct Milestones {
  int daysInARow = 0;                 // practised every day up to today (or yesterday)
  std::int64_t firstTryProblems = 0;  // right at the first try, ever
  std::int64_t factsLearnt = 0;       // missed once, and out of the notebook since
};

// The milestones' words, each only when reached: "7日つづけて練習しました",
// "1回で正解した問題が 1,200問になりました", "まちがいノートの問題を 5問
// おぼえました".
inline constexpr int DaysForAStreak = 7;
inline constexpr std::int64_t ProblemsForAMilestone = 100;
std::vector<std::string> milestoneLines(const Milestones& reached);

// Up to the day of now. Nothing (and the cause) when the record cannot be read.
std::optional<Milestones> readMilestones(Database& db, const Moment& now, std::string& cause);

}  // namespace records
