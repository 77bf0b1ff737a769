/*
 * Reads what the records page shows, using prepared queries. listDrills sums up each drill that
 * started within a range of local days. drillProblems lists one drill's problems and attaches each
 * wrong digit to its problem. Both return nullopt with cause set when a statement fails to prepare
 * or stops on an error rather than at its end.
 */
#include "records/DrillList.h"

namespace records {

// The first WHERE pair is a coarse UTC window widened by a day (86400 s) on each side; the second
// pair tests the local start, UTC seconds plus offset minutes × 60. Example: with ?1 = 86400·k, a
// drill at UTC second 86400·k − 3600 with offset 540 starts locally at 86400·k + 28800 and is
// kept. Seconds falls back to ended minus started, then to the latest shown plus answer time, then
// 0.
std::optional<std::vector<DrillRow>> listDrills(Database& db, Day first, Day last, int limit,
                                                std::string& cause) {
  // A drill left unfinished has no results: its figures come from its rows.
  Statement query = db.prepare(
      "SELECT d.id, d.kind, d.size, d.started_ms, d.started_offset, d.finished, "
      " CASE WHEN d.finished THEN d.size ELSE (SELECT count(*) FROM problems p "
      "  WHERE p.drill_id = d.id AND p.answer_ms IS NOT NULL) END, "
      " coalesce(d.first_try, (SELECT count(*) FROM problems p "
      "  WHERE p.drill_id = d.id AND p.first_try = 1)), "
      " coalesce(d.mistakes, (SELECT count(*) FROM wrong_digits w WHERE w.drill_id = d.id)), "
      " coalesce(d.seconds, (d.ended_ms - d.started_ms) / 1000, "
      "  (SELECT (max(p.shown_ms + coalesce(p.answer_ms, 0)) - d.started_ms) / 1000 "
      "   FROM problems p WHERE p.drill_id = d.id), 0) "
      "FROM drills d "
      "WHERE d.started_ms >= (?1 - 86400) * 1000 AND d.started_ms < (?2 + 86400) * 1000 "
      " AND d.started_ms / 1000 + d.started_offset * 60 >= ?1 "
      " AND d.started_ms / 1000 + d.started_offset * 60 < ?2 "
      "ORDER BY d.started_ms DESC LIMIT ?3",
      cause);
  if (!query) return std::nullopt;
  // A Day's midnight as seconds since 1970; ?2 is the day after last, so the half-open range
  // covers all of last.
  const auto secondsOf = [](Day day) {
    return std::chrono::sys_seconds(day).time_since_epoch().count();
  };
  query.bind(1, secondsOf(first))
      .bind(2, secondsOf(last + std::chrono::days(1)))
      .bind(3, std::int64_t{limit});
  std::vector<DrillRow> drills;
  while (query.step())
    drills.push_back({query.integer(0), query.text(1), static_cast<std::int32_t>(query.integer(2)),
                      {query.integer(3), static_cast<std::int32_t>(query.integer(4))},
                      query.integer(5) != 0, query.integer(6), query.integer(7), query.integer(8),
                      query.integer(9)});
  // step() gave false; only done() tells the end of the rows from an error.
  if (!query.done()) return cause = db.lastError(), std::nullopt;
  return drills;
}

std::optional<std::vector<ProblemRow>> drillProblems(Database& db, std::int64_t drill,
                                                     std::string& cause) {
  Statement problems = db.prepare(
      "SELECT place, dividend, divisor, quotient, remainder, first_try, answer_ms "
      "FROM problems WHERE drill_id = ?1 ORDER BY place",
      cause);
  Statement wrong = db.prepare(
      "SELECT place, cell, digit, at_ms FROM wrong_digits WHERE drill_id = ?1 ORDER BY place, seq",
      cause);
  if (!problems || !wrong) return std::nullopt;
  problems.bind(1, drill);
  std::vector<ProblemRow> rows;
  while (problems.step()) {
    const std::optional<std::int64_t> firstTry = problems.optionalInteger(5);
    rows.push_back({static_cast<std::int32_t>(problems.integer(0)),
                    static_cast<std::int32_t>(problems.integer(1)),
                    static_cast<std::int32_t>(problems.integer(2)),
                    static_cast<std::int32_t>(problems.integer(3)),
                    static_cast<std::int32_t>(problems.integer(4)),
                    firstTry ? std::optional<bool>(*firstTry != 0) : std::nullopt,
                    problems.optionalInteger(6),
                    {}});
  }
  if (!problems.done()) return cause = db.lastError(), std::nullopt;
  wrong.bind(1, drill);
  // Both queries run in place order, so one forward pass over rows matches each wrong digit to its
  // problem; a digit whose place has no problem is dropped.
  std::size_t at = 0;
  while (wrong.step()) {
    const auto place = static_cast<std::int32_t>(wrong.integer(0));
    while (at < rows.size() && rows[at].place < place) ++at;
    if (at < rows.size() && rows[at].place == place)
      rows[at].wrongDigits.push_back(
          {wrong.text(1), static_cast<std::int32_t>(wrong.integer(2)), wrong.integer(3)});
  }
  if (!wrong.done()) return cause = db.lastError(), std::nullopt;
  return rows;
}

}  // namespace records
