// The notebook read from the record. A miss starts a fact over, so only the
// answers since its last miss matter: the facts and their last misses come
// from the index of missed problems, and each fact's later answers from its
// own index, read only until the fact leaves.
#include "records/Notebook.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <tuple>

namespace records {
namespace {

using namespace std::chrono;

constexpr int StepCount = static_cast<int>(std::size(ReviewGaps));

Day dayOfLocal(std::int64_t localSeconds) {
  return floor<days>(sys_seconds(seconds(localSeconds)));
}

// No offset from UTC is larger than this: an answer more than this before
// (or after) a day's midnight in UTC is surely before (or after) it in the
// pupil's own time.
constexpr std::int64_t WidestOffsetMs = 15 * 3600 * 1000;

std::int64_t msOf(Day day) { return sys_seconds(day).time_since_epoch().count() * 1000; }

// A fact's answers from its last miss on, fed to the rule until it leaves.
// The first of them is the miss itself, which gives the day it was missed.
// Answers dated after today are not yet.
std::optional<NotebookPlace> placeSince(Statement& answers, std::int32_t dividend,
                                        std::int32_t divisor, std::int64_t lastMissMs, Day today,
                                        Day& missedOn, bool& ok) {
  answers.bind(1, std::int64_t{dividend}).bind(2, std::int64_t{divisor}).bind(3, lastMissMs);
  std::optional<NotebookPlace> place;
  bool entered = false;
  while (answers.step()) {
    const FactAnswer answer{dayOfLocal(answers.integer(0)), answers.integer(1) != 0};
    if (answer.day > today) continue;
    if (!answer.firstTry) missedOn = answer.day;
    place = afterAnswer(place, answer);
    entered = entered || place.has_value();
    if (entered && !place) break;
  }
  ok = answers.done() || (entered && !place);
  answers.reset();
  return place;
}

// The last miss of a fact dated today or before, when the newest one may be
// dated later; nothing when every miss is.
std::optional<std::int64_t> lastMissBy(Statement& lastMiss, std::int32_t dividend,
                                       std::int32_t divisor, Day today, bool& ok) {
  const std::int64_t end = msOf(today + days(1));
  lastMiss.bind(1, std::int64_t{dividend})
      .bind(2, std::int64_t{divisor})
      .bind(3, end + WidestOffsetMs)
      .bind(4, end / 1000);
  std::optional<std::int64_t> found;
  if (lastMiss.step()) found = lastMiss.integer(0);
  ok = found || lastMiss.done();
  lastMiss.reset();
  return found;
}

}  // namespace

std::optional<NotebookPlace> afterAnswer(const std::optional<NotebookPlace>& place,
                                         const FactAnswer& answer) {
  if (!answer.firstTry) return NotebookPlace{0, answer.day + days(ReviewGaps[0])};
  if (!place || answer.day < place->due) return place;
  const int step = place->step + 1;
  if (step >= StepCount) return std::nullopt;
  return NotebookPlace{step, answer.day + days(ReviewGaps[step])};
}

std::optional<NotebookPlace> notebookPlace(std::span<const FactAnswer> answers) {
  std::optional<NotebookPlace> place;
  for (const FactAnswer& answer : answers) place = afterAnswer(place, answer);
  return place;
}

std::optional<std::vector<NotebookFact>> readNotebook(Database& db, Day today,
                                                      const NotebookFilter& filter,
                                                      std::string& cause) {
  Statement missed = db.prepare(
      "SELECT p.dividend, p.divisor, max(p.shown_ms) FROM problems p "
      "WHERE p.first_try = 0 AND p.shown_ms < ?1 GROUP BY p.dividend, p.divisor",
      cause);
  Statement lastMiss = db.prepare(
      "SELECT p.shown_ms FROM problems p JOIN drills d ON d.id = p.drill_id "
      "WHERE p.dividend = ?1 AND p.divisor = ?2 AND p.first_try = 0 AND p.shown_ms < ?3 "
      "AND p.shown_ms / 1000 + d.started_offset * 60 < ?4 ORDER BY p.shown_ms DESC LIMIT 1",
      cause);
  Statement answers = db.prepare(
      "SELECT p.shown_ms / 1000 + d.started_offset * 60, p.first_try "
      "FROM problems p JOIN drills d ON d.id = p.drill_id "
      "WHERE p.dividend = ?1 AND p.divisor = ?2 AND p.shown_ms >= ?3 "
      "AND p.first_try IS NOT NULL ORDER BY p.shown_ms",
      cause);
  if (!missed || !answers || !lastMiss) return std::nullopt;
  const std::int64_t end = msOf(today + days(1));
  missed.bind(1, end + WidestOffsetMs);

  std::vector<NotebookFact> facts;
  while (missed.step()) {
    const auto dividend = static_cast<std::int32_t>(missed.integer(0));
    const auto divisor = static_cast<std::int32_t>(missed.integer(1));
    bool ok = true;
    std::optional<std::int64_t> lastMissMs = missed.integer(2);
    if (*lastMissMs >= end - WidestOffsetMs)
      lastMissMs = lastMissBy(lastMiss, dividend, divisor, today, ok);
    if (!ok) return cause = db.lastError(), std::nullopt;
    if (!lastMissMs) continue;
    Day missedOn{};
    const std::optional<NotebookPlace> place =
        placeSince(answers, dividend, divisor, *lastMissMs, today, missedOn, ok);
    if (!ok) return cause = db.lastError(), std::nullopt;
    if (!place) continue;
    const NotebookFact fact{dividend, divisor, *place, missedOn};
    if (filter.dueOnly && !isDue(fact, today)) continue;
    if (filter.missedSince && fact.lastMissed < *filter.missedSince) continue;
    facts.push_back(fact);
  }
  if (!missed.done()) return cause = db.lastError(), std::nullopt;
  std::sort(facts.begin(), facts.end(), [](const NotebookFact& a, const NotebookFact& b) {
    return std::tuple(a.place.due, a.divisor, a.dividend) <
           std::tuple(b.place.due, b.divisor, b.dividend);
  });
  return facts;
}

}  // namespace records
