// The mistake notebook (まちがいノート): the division facts a pupil missed,
// brought back by spaced review until they are learnt. Nothing of it is
// stored: it is worked out from the learning record whenever it is asked
// for, so an imported record or a forgotten one shows at once.
//
// The rule, in one place: a fact enters when a wrong digit is typed for it
// and is due the next day. Answered right at the first try on or after the
// day it is due, it moves up a step and is due again after the step's gap;
// past the last step it leaves the notebook. Missed again, at any time, it
// starts over. Right answers before the day it is due change nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/ProgressPeriods.h"

namespace records {

// Days from one review to the next: the gap after a miss, then after each
// step answered right when due.
inline constexpr int ReviewGaps[] = {1, 2, 4, 8};

// One answer to a fact, on the pupil's day.
struct FactAnswer {
  Day day;
  bool firstTry = false;  // false: a wrong digit was typed
};

// Where a fact stands in the notebook.
struct NotebookPlace {
  int step = 0;  // 0 after a miss; up one for each review answered right when due
  Day due;       // the day it comes back
};

// The place after one more answer: nothing once the fact has left (or
// never entered).
std::optional<NotebookPlace> afterAnswer(const std::optional<NotebookPlace>& place,
                                         const FactAnswer& answer);

// The place after a fact's answers, oldest first.
std::optional<NotebookPlace> notebookPlace(std::span<const FactAnswer> answers);

struct NotebookFact {
  std::int32_t dividend = 0;
  std::int32_t divisor = 0;
  NotebookPlace place;
  Day lastMissed;
};

// What to read: every fact, only those due by today, or those missed on or
// after a day.
struct NotebookFilter {
  bool dueOnly = false;
  std::optional<Day> missedSince;
};

// The notebook on the pupil's day today: the facts due first (the longest
// waiting first), then the others by the day they come back; answers dated
// after today are not counted yet. Nothing (and
// the cause) when the record cannot be read.
std::optional<std::vector<NotebookFact>> readNotebook(Database& db, Day today,
                                                      const NotebookFilter& filter,
                                                      std::string& cause);

inline bool isDue(const NotebookFact& fact, Day today) { return fact.place.due <= today; }

}  // namespace records
