// Days in a row come from the drills' start days, newest first; the first-try
// count from the finished drills' results; facts learnt are the facts ever
// missed less those still in the notebook.
#include "records/Milestones.h"

#include <algorithm>
#include <chrono>

#include "records/Notebook.h"
#include "records/Progress.h"

namespace records {
namespace {

using namespace std::chrono;

std::string grouped(std::int64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The end of today in milliseconds since 1970, in the offset of now.
std::int64_t endOfToday(const Moment& now) {
  const Day today = localDay(now);
  return (sys_seconds(today + days(1)).time_since_epoch().count() -
          std::int64_t{now.offsetMinutes} * 60) *
         1000;
}

// Today and the days before it with a drill, counted back until a day
// without; a run that ended yesterday still counts (today's drill may be
// still to come). The drills are read newest first, only as far back as
// the run goes.
bool readDaysInARow(Database& db, const Moment& now, Milestones& reached, std::string& cause) {
  Statement query = db.prepare(
      "SELECT (started_ms / 1000 + started_offset * 60) / 86400 FROM drills "
      "WHERE started_ms < ?1 ORDER BY started_ms DESC",
      cause);
  if (!query) return false;
  query.bind(1, endOfToday(now));
  const Day today = localDay(now);
  Day expected = today;
  bool gap = false;
  while (!gap && query.step()) {
    const Day day{days(query.integer(0))};
    if (day > expected) continue;  // a day already counted
    if (day == expected || (reached.daysInARow == 0 && day == today - days(1))) {
      ++reached.daysInARow;
      expected = day - days(1);
    } else {
      gap = true;
    }
  }
  if (!gap && !query.done()) return cause = db.lastError(), false;
  return true;
}

bool readFirstTry(Database& db, const Moment& now, Milestones& reached, std::string& cause) {
  Statement query = db.prepare(
      "SELECT coalesce(sum(first_try), 0) FROM drills WHERE finished AND started_ms < ?1", cause);
  if (!query) return false;
  query.bind(1, endOfToday(now));
  if (!query.step()) return cause = db.lastError(), false;
  reached.firstTryProblems = query.integer(0);
  return true;
}

// Every fact missed by today, less those the notebook still holds: the
// others were answered right at the first try four times since.
bool readFactsLearnt(Database& db, const Moment& now, Milestones& reached, std::string& cause) {
  Statement missed = db.prepare(
      "SELECT count(*) FROM (SELECT min(shown_ms) AS first FROM problems WHERE first_try = 0 "
      "GROUP BY dividend, divisor) WHERE first < ?1",
      cause);
  if (!missed) return false;
  missed.bind(1, endOfToday(now));
  if (!missed.step()) return cause = db.lastError(), false;
  const auto notebook = readNotebook(db, localDay(now), {}, cause);
  if (!notebook) return false;
  reached.factsLearnt =
      std::max<std::int64_t>(0, missed.integer(0) - static_cast<std::int64_t>(notebook->size()));
  return true;
}

}  // namespace

std::vector<std::string> milestoneLines(const Milestones& reached) {
  std::vector<std::string> lines;
  if (reached.daysInARow >= DaysForAStreak)
    lines.push_back(std::to_string(reached.daysInARow) + "日つづけて練習しました");
  if (reached.firstTryProblems >= ProblemsForAMilestone)
    lines.push_back(
        "1回で正解した問題が " +
        grouped(reached.firstTryProblems / ProblemsForAMilestone * ProblemsForAMilestone) +
        "問になりました");
  if (reached.factsLearnt > 0)
    lines.push_back("まちがいノートの問題を " + grouped(reached.factsLearnt) + "問 おぼえました");
  return lines;
}

std::optional<Milestones> readMilestones(Database& db, const Moment& now, std::string& cause) {
  Milestones reached;
  if (!readDaysInARow(db, now, reached, cause) || !readFirstTry(db, now, reached, cause) ||
      !readFactsLearnt(db, now, reached, cause))
    return std::nullopt;
  return reached;
}

}  // namespace records
