// Reading the record back: the drills newest first, one drill with its
// problems, and every drill in turn (oldest first) for an export. Rows are
// plain structs; the command, the exports and the pages above show them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"

namespace records {

struct DrillRow {
  std::int64_t id = 0;
  std::string kind;
  std::int32_t size = 0;
  Moment started;
  std::optional<Moment> ended;
  bool finished = false;
  std::optional<std::int64_t> firstTry, mistakes, rate, seconds;
};

struct WrongDigitRow {
  std::string cell;
  std::int32_t digit = 0;
  std::int64_t atMs = 0;  // after the problem was shown
};

struct ProblemRow {
  std::int32_t place = 0;
  std::int32_t dividend = 0, divisor = 0, quotient = 0, remainder = 0;
  std::int64_t shownMs = 0;
  std::optional<bool> firstTry;  // none while neither answered nor missed
  std::optional<std::int64_t> answerMs;
  std::vector<WrongDigitRow> wrongDigits;
};

struct DrillRecord {
  DrillRow drill;
  std::vector<ProblemRow> problems;
};

// Newest first.
std::optional<std::vector<DrillRow>> listDrills(Database& db, std::string& cause);

// The drills that started on the pupil's days [fromDay, toDay) (local
// seconds since 1970, as if UTC), newest first, at most limit.
std::optional<std::vector<DrillRow>> listDrills(Database& db, std::int64_t fromDay,
                                                std::int64_t toDay, int limit, std::string& cause);

// The drills whose id, written in hex as the command shows it, begins with
// prefix.
std::optional<std::vector<std::int64_t>> drillsStartingWith(Database& db, const std::string& prefix,
                                                            std::string& cause);

std::optional<DrillRecord> readDrill(Database& db, std::int64_t id, std::string& cause);

// Oldest first; stops at the first false from each.
bool forEachDrill(Database& db, const std::function<bool(const DrillRecord&)>& each,
                  std::string& cause);

// A drill id as the command and the exports write it: 16 hex digits.
std::string idText(std::int64_t id);
std::optional<std::int64_t> idFromText(const std::string& text);

}  // namespace records
