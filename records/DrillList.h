// The drills of a period, newest first, and every problem of one drill with
// its wrong digits and its time: the records page's table and its detail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"
#include "records/ProgressPeriods.h"

namespace records {

struct DrillRow {
  std::int64_t id = 0;
  std::string kind;
  std::int32_t size = 0;
  Moment started;
  bool finished = false;
  std::int64_t answered = 0;  // problems answered
  std::int64_t firstTry = 0;  // of those, right at the first try
  std::int64_t mistakes = 0;  // wrong digits
  std::int64_t seconds = 0;   // the results' time, or as far as the drill went
};

// Drills that started on the days first to last, newest first, at most limit.
std::optional<std::vector<DrillRow>> listDrills(Database& db, Day first, Day last, int limit,
                                                std::string& cause);

struct WrongDigitRow {
  std::string cell;  // quotient or remainder
  std::int32_t digit = 0;
  std::int64_t atMs = 0;  // after the problem was shown
};

struct ProblemRow {
  std::int32_t place = 0;
  std::int32_t dividend = 0;
  std::int32_t divisor = 0;
  std::int32_t quotient = 0;
  std::int32_t remainder = 0;
  std::optional<bool> firstTry;         // none while unanswered
  std::optional<std::int64_t> answerMs;  // from shown to the right answer
  std::vector<WrongDigitRow> wrongDigits;
};

std::optional<std::vector<ProblemRow>> drillProblems(Database& db, std::int64_t drill,
                                                     std::string& cause);

}  // namespace records
