// "Is my child getting better?": the newest stretch of a period against the
// stretch before it (this week against the week before over four weeks,
// and so on), from the trend the page already shows. Drill kinds are
// compared each with itself, so a pupil who moved on to harder drills is
// not said to have got slower; with too little practice on either side,
// nothing is said at all.
#pragma once

#include <optional>
#include <string>

#include "records/Progress.h"

namespace records {

struct Change {
  const char* recent;        // "この1週間"
  const char* before;        // "その前の1週間"
  double fasterSeconds = 0;  // per problem; below zero, slower
  int ratePoints = 0;        // first-try rate, in points of a percent; below zero, fewer
};

// Problems of one kind needed on each side before it is compared.
inline constexpr std::int64_t ProblemsToCompare = 20;

// Nothing when there is too little to compare.
std::optional<Change> recentChange(const ProgressFigures& figures, const ProgressPeriod& period);

// The change in a parent's words: "この1週間は、その前の1週間より 1問あたり
// 0.8秒 はやく、1回で正解が 6% ふえました。"
std::string changeSentence(const Change& change);

}  // namespace records
