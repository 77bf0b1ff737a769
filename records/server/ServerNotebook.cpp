/*
 * Reads a pupil's answers from the school server and turns them into mistake-notebook facts with
 * the same afterAnswer rule the local record uses. query wraps Connection::run and, when the run
 * gave no cause of its own, fills cause with the result's error. pupilReadable only tests whether
 * the pupil's row is visible to the connected role, which row-level security decides.
 * readPupilNotebook walks the rows fact by fact, filters the facts, then sorts them by due day,
 * divisor and dividend.
 */
#include "records/server/ServerNotebook.h"

#include <algorithm>
#include <chrono>
#include <tuple>

namespace records::server {
namespace {

std::optional<Result> query(Connection& server, const std::string& sql,
                            const std::vector<std::optional<std::string>>& values,
                            std::string& cause) {
  Result result = server.run(sql, values, cause);
  if (result.ok()) return result;
  if (cause.empty()) cause = result.error();
  return std::nullopt;
}

}  // namespace

std::optional<bool> pupilReadable(Connection& server, const std::string& pupil,
                                  std::string& cause) {
  const auto result = query(server, "SELECT 1 FROM drimo.pupils WHERE role = $1", {pupil}, cause);
  if (!result) return std::nullopt;
  return result->rows() > 0;
}

std::optional<std::vector<NotebookFact>> readPupilNotebook(Connection& server,
                                                           const std::string& pupil, Day today,
                                                           const NotebookFilter& filter,
                                                           std::string& cause) {
  // Every answer, fact by fact and in order, on the pupil's own day (the
  // offset kept with the drill; a problem may arrive before its drill).
  const auto result = query(
      server,
      "SELECT p.dividend, p.divisor,"
      " floor((p.shown_ms / 1000 + coalesce(d.started_offset, 0) * 60) / 86400.0)::bigint,"
      " p.first_try::int"
      " FROM drimo.problems p LEFT JOIN drimo.drills d ON d.pupil = p.pupil AND d.id = p.drill_id"
      " WHERE p.pupil = $1 AND p.first_try IS NOT NULL"
      " ORDER BY p.dividend, p.divisor, p.shown_ms",
      {pupil}, cause);
  if (!result) return std::nullopt;

  std::vector<NotebookFact> facts;
  // The rows come ordered by dividend, divisor and shown_ms, so each fact's answers are
  // contiguous. The inner loop advances row, and the outer loop does not.
  for (int row = 0; row < result->rows();) {
    const auto dividend = static_cast<std::int32_t>(result->integer(row, 0));
    const auto divisor = static_cast<std::int32_t>(result->integer(row, 1));
    std::optional<NotebookPlace> place;
    Day missedOn{};
    for (; row < result->rows() && result->integer(row, 0) == dividend &&
           result->integer(row, 1) == divisor;
         ++row) {
      // The day is the local day number: seconds plus offset minutes × 60, divided by 86400 and
      // floored. For example, shown_ms 86,399,000 with offset +60 gives (86399 + 3600) / 86400 ≈
      // 1.04, which is day 1.
      const FactAnswer answer{Day(std::chrono::days(result->integer(row, 2))),
                              result->integer(row, 3) != 0};
      // Only the latest missed day is kept. A fact never missed keeps Day{}, which is what the
      // missedSince filter compares against.
      if (!answer.firstTry) missedOn = answer.day;
      place = afterAnswer(place, answer);
    }
    // A fact that afterAnswer leaves without a place gets no notebook entry.
    if (!place) continue;
    const NotebookFact fact{dividend, divisor, *place, missedOn};
    if (filter.dueOnly && !isDue(fact, today)) continue;
    if (filter.missedSince && fact.lastMissed < *filter.missedSince) continue;
    facts.push_back(fact);
  }
  std::sort(facts.begin(), facts.end(), [](const NotebookFact& a, const NotebookFact& b) {
    return std::tuple(a.place.due, a.divisor, a.dividend) <
           std::tuple(b.place.due, b.divisor, b.dividend);
  });
  return facts;
}

}  // namespace records::server
