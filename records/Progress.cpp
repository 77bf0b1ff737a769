// Every figure is one grouped query. Drills are found through their start
// time; the facts of whole months come from fact_months, and only the days
// of the period before its first whole month are counted from the problem
// rows themselves (at most a month of drills), so ten years cost no more
// than four weeks.
#include "records/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace records {
namespace {

using namespace std::chrono;

// The pupil's own clock of a drill, in seconds, as if it were UTC, and its
// day counted from 1970-01-01. Days are grouped into weeks and months here
// rather than in SQL: whole numbers group far faster than dates as text.
constexpr const char* DrillLocal = "(d.started_ms / 1000 + d.started_offset * 60)";
constexpr const char* DrillDay = "(d.started_ms / 1000 + d.started_offset * 60) / 86400";

// Drills that started within a day of the days [?1, ?2) of the pupil's
// calendar, found through the start time's index (no offset is a day).
constexpr const char* DrillsNear =
    " d.started_ms >= (?1 - 86400) * 1000 AND d.started_ms < (?2 + 86400) * 1000 ";

// Drills that started on the days [?1, ?2): the offset decides.
std::string drillsBetween() {
  return std::string(DrillsNear) + "AND " + DrillLocal + " >= ?1 AND " + DrillLocal + " < ?2 ";
}

std::int64_t secondsOf(Day day) { return sys_seconds(day).time_since_epoch().count(); }

Day dayOf(std::int64_t localSeconds) {
  return floor<days>(sys_seconds(seconds(localSeconds)));
}

// The first day of the record, or nothing when it holds no drill.
std::optional<Day> firstDrillDay(Database& db, std::string& cause, bool& ok) {
  Statement first = db.prepare(
      std::string("SELECT ") + DrillLocal + " FROM drills d ORDER BY d.started_ms LIMIT 1", cause);
  ok = first && (first.step() || first.done());
  if (!ok) {
    if (first) cause = db.lastError();
    return std::nullopt;
  }
  if (first.done()) return std::nullopt;
  return dayOf(first.integer(0));
}

// Practice and the trend from one pass over the period's drills, grouped
// by kind, finished or not, and day: the trend takes the finished ones.
bool readDrills(Database& db, const ProgressPeriod& period, ProgressFigures& figures,
                std::string& cause) {
  // A drill left unfinished counts the problems answered in it.
  Statement query = db.prepare(
      std::string("SELECT d.kind, d.finished, ") + DrillDay + ", count(*), "
          "sum(CASE WHEN d.finished THEN d.size ELSE (SELECT count(*) FROM problems p "
          "WHERE p.drill_id = d.id AND p.answer_ms IS NOT NULL) END), "
          "sum(coalesce(d.seconds, (d.ended_ms - d.started_ms) / 1000, 0)), "
          "sum(coalesce(d.first_try, 0)) "
          "FROM drills d WHERE" +
          drillsBetween() + "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3",
      cause);
  if (!query) return false;
  query.bind(1, secondsOf(figures.first)).bind(2, secondsOf(figures.last + days(1)));
  std::vector<DrillDayCount> counts;
  while (query.step())
    counts.push_back({query.text(0), query.integer(1) != 0, Day(days(query.integer(2))),
                      query.integer(3), query.integer(4), query.integer(5), query.integer(6)});
  if (!query.done()) return cause = db.lastError(), false;
  countDrills(period, counts, figures);
  return true;
}

bool readFacts(Database& db, ProgressFigures& figures, std::string& cause) {
  const Day wholeMonths = stepStart(Step::Month, figures.first) == figures.first
                              ? figures.first
                              : nextStep(Step::Month, stepStart(Step::Month, figures.first));
  Statement query = db.prepare(
      "SELECT dividend, divisor, sum(shown), sum(missed) FROM ("
      " SELECT dividend, divisor, shown, missed FROM fact_months WHERE month >= ?3"
      " UNION ALL"
      " SELECT p.dividend, p.divisor, 1, p.first_try = 0"
      "  FROM drills d CROSS JOIN problems p ON p.drill_id = d.id"
      "  WHERE" +
          std::string(DrillsNear) +
          "   AND p.first_try IS NOT NULL"
          "   AND p.shown_ms / 1000 + d.started_offset * 60 >= ?1"
          "   AND p.shown_ms / 1000 + d.started_offset * 60 < ?2)"
          " GROUP BY 1, 2 HAVING sum(shown) > 0 ORDER BY 1, 2",
      cause);
  if (!query) return false;
  query.bind(1, secondsOf(figures.first))
      .bind(2, secondsOf(wholeMonths))
      .bind(3, isoDay(wholeMonths).substr(0, 7));
  while (query.step())
    figures.facts.push_back({static_cast<std::int32_t>(query.integer(0)),
                             static_cast<std::int32_t>(query.integer(1)), query.integer(2),
                             query.integer(3)});
  if (!query.done()) return cause = db.lastError(), false;
  return true;
}

bool readMostMissed(Database& db, ProgressFigures& figures, std::string& cause) {
  const std::vector<FactCount> missed = mostMissedFacts(figures.facts);
  Statement last = db.prepare(
      "SELECT p.shown_ms / 1000 + d.started_offset * 60 FROM problems p "
      "JOIN drills d ON d.id = p.drill_id "
      "WHERE p.dividend = ?1 AND p.divisor = ?2 AND p.first_try = 0 "
      "ORDER BY p.shown_ms DESC LIMIT 1",
      cause);
  if (!last) return false;
  for (const FactCount& fact : missed) {
    last.bind(1, std::int64_t{fact.dividend}).bind(2, std::int64_t{fact.divisor});
    if (!last.step()) return cause = db.lastError(), false;
    figures.mostMissed.push_back({fact, isoDay(dayOf(last.integer(0)))});
    last.reset();
  }
  return true;
}

}  // namespace

void countDrills(const ProgressPeriod& period, const std::vector<DrillDayCount>& counts,
                 ProgressFigures& figures) {
  std::map<Day, PracticeStep> practice;
  for (const DrillDayCount& count : counts) {
    const Day practiceStart = stepStart(period.practice, count.day);
    PracticeStep& step = practice.try_emplace(practiceStart, PracticeStep{practiceStart}).first->second;
    step.drills += count.drills;
    step.problems += count.problems;
    step.seconds += count.seconds;
    if (!count.finished) continue;

    if (figures.trend.empty() || figures.trend.back().kind != count.kind)
      figures.trend.push_back(TrendLine{count.kind, {}});
    std::vector<TrendPoint>& points = figures.trend.back().points;
    const Day trendStart = stepStart(period.trend, count.day);
    if (points.empty() || points.back().start != trendStart) points.push_back(TrendPoint{trendStart});
    points.back().problems += count.problems;
    points.back().seconds += count.seconds;
    points.back().firstTry += count.firstTry;
  }
  for (Day start : steps(period.practice, figures.first, figures.last)) {
    const auto found = practice.find(start);
    figures.practice.push_back(found != practice.end() ? found->second : PracticeStep{start});
    figures.drills += figures.practice.back().drills;
    figures.problems += figures.practice.back().problems;
    figures.seconds += figures.practice.back().seconds;
  }
}

std::vector<FactCount> mostMissedFacts(const std::vector<FactCount>& facts) {
  constexpr std::size_t Listed = 10;
  std::vector<FactCount> missed;
  std::copy_if(facts.begin(), facts.end(), std::back_inserter(missed),
               [](const FactCount& f) { return f.missed > 0; });
  // Most misses first; of equal misses, the larger share missed.
  std::sort(missed.begin(), missed.end(), [](const FactCount& a, const FactCount& b) {
    if (a.missed != b.missed) return a.missed > b.missed;
    if (a.missed * b.shown != b.missed * a.shown) return a.missed * b.shown > b.missed * a.shown;
    return std::pair(a.divisor, a.dividend) < std::pair(b.divisor, b.dividend);
  });
  if (missed.size() > Listed) missed.resize(Listed);
  return missed;
}

void framePeriod(const ProgressPeriod& period, const Moment& now, std::optional<Day> firstDrill,
                 ProgressFigures& figures) {
  figures.last = localDay(now);
  figures.first = period.days > 0 ? figures.last - days(period.days - 1)
                                  : std::min(firstDrill.value_or(figures.last), figures.last);
}

int TrendPoint::ratePercent() const {
  return problems > 0 ? static_cast<int>((firstTry * 100 + problems / 2) / problems) : 0;
}

double TrendPoint::secondsPerProblem() const {
  return problems > 0 ? static_cast<double>(seconds) / static_cast<double>(problems) : 0.0;
}

Day localDay(const Moment& at) {
  return dayOf(at.ms / 1000 + std::int64_t{at.offsetMinutes} * 60);
}

std::optional<ProgressFigures> readProgress(Database& db, const ProgressPeriod& period,
                                            const Moment& now, std::string& cause) {
  ProgressFigures figures;
  std::optional<Day> first;
  if (period.days == 0) {
    bool ok = false;
    first = firstDrillDay(db, cause, ok);
    if (!ok) return std::nullopt;
  }
  framePeriod(period, now, first, figures);
  if (!readDrills(db, period, figures, cause) || !readFacts(db, figures, cause) ||
      !readMostMissed(db, figures, cause))
    return std::nullopt;
  return figures;
}

ProgressFigures noProgress(const ProgressPeriod& period, const Moment& now) {
  ProgressFigures figures;
  figures.last = localDay(now);
  figures.first = period.days > 0 ? figures.last - days(period.days - 1) : figures.last;
  for (Day start : steps(period.practice, figures.first, figures.last))
    figures.practice.push_back(PracticeStep{start});
  return figures;
}

std::vector<FactMonth> factHistory(Database& db, const FactRange& facts, int months,
                                   std::string& cause) {
  std::vector<FactMonth> history;
  Statement query = db.prepare(
      "SELECT month, sum(shown), sum(missed) FROM fact_months "
      "WHERE divisor = ?1 AND dividend BETWEEN ?2 AND ?3 "
      "GROUP BY month HAVING sum(shown) > 0 ORDER BY month DESC LIMIT ?4",
      cause);
  if (!query) return history;
  query.bind(1, std::int64_t{facts.divisor})
      .bind(2, std::int64_t{facts.lowest})
      .bind(3, std::int64_t{facts.highest})
      .bind(4, std::int64_t{months});
  while (query.step()) history.push_back({query.text(0), query.integer(1), query.integer(2)});
  if (!query.done()) cause = db.lastError();
  return history;
}

}  // namespace records
