// Every figure is one query, read in the order of an index and added up
// here. Drills are found through their start time; the facts of whole
// months come from fact_months, and only the days of the period before its
// first whole month (and those of its last month after today) are counted
// from the problem rows themselves (at most a month of drills).
#include "records/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>

namespace records {
namespace {

using namespace std::chrono;

// The pupil's own clock of a drill, in seconds, as if it were UTC, and its
// day counted from 1970-01-01. Days are grouped into weeks and months here
// rather than in SQL: whole numbers group far faster than dates as text.
constexpr const char* DrillLocal = "(d.started_ms / 1000 + d.started_offset * 60)";
constexpr const char* DrillDay = "(d.started_ms / 1000 + d.started_offset * 60) / 86400";

// Drills that started within a day of the days [?from, ?to) of the pupil's
// calendar, found through the start time's index (no offset is a day).
std::string drillsNear(const char* from, const char* to) {
  return std::string(" d.started_ms >= (") + from + " - 86400) * 1000 AND d.started_ms < (" + to +
         " + 86400) * 1000 ";
}

// Drills that started on the days [?1, ?2): the offset decides.
std::string drillsBetween() {
  return drillsNear("?1", "?2") + "AND " + DrillLocal + " >= ?1 AND " + DrillLocal + " < ?2 ";
}

// The answered problems shown on the days [?from, ?to), one row each.
std::string problemsShown(const char* from, const char* to, const char* one) {
  return std::string(" SELECT p.dividend, p.divisor, ") + one + ", " + one +
         " * (p.first_try = 0) FROM drills d CROSS JOIN problems p ON p.drill_id = d.id WHERE" +
         drillsNear(from, to) +
         "AND p.first_try IS NOT NULL AND p.shown_ms / 1000 + d.started_offset * 60 >= " + from +
         " AND p.shown_ms / 1000 + d.started_offset * 60 < " + to;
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

// Practice and the trend from one pass over the period's drills, counted by
// kind, finished or not, and day: the trend takes the finished ones. The
// drills come in the order of the start time's index and are counted here,
// day after day: grouped by SQLite, ten years of drills would first be
// sorted into a temporary tree, several times the work.
bool readDrills(Database& db, const ProgressPeriod& period, ProgressFigures& figures,
                std::string& cause) {
  // A drill left unfinished counts the problems answered in it.
  Statement query = db.prepare(
      std::string("SELECT d.kind, d.finished, ") + DrillDay +
          ", CASE WHEN d.finished THEN d.size ELSE (SELECT count(*) FROM problems p "
          "WHERE p.drill_id = d.id AND p.answer_ms IS NOT NULL) END, "
          "coalesce(d.seconds, (d.ended_ms - d.started_ms) / 1000, 0), coalesce(d.first_try, 0) "
          "FROM drills d WHERE" +
          drillsBetween() + "ORDER BY d.started_ms",
      cause);
  if (!query) return false;
  query.bind(1, secondsOf(figures.first)).bind(2, secondsOf(figures.last + days(1)));
  // Each kind, finished or not, day after day as the drills come.
  std::map<std::pair<std::string, bool>, std::vector<DrillDayCount>> runs;
  while (query.step()) {
    const Day day{days(query.integer(2))};
    std::vector<DrillDayCount>& run = runs[{query.text(0), query.integer(1) != 0}];
    if (run.empty() || run.back().day != day) run.push_back(DrillDayCount{{}, false, day});
    run.back().drills += 1;
    run.back().problems += query.integer(3);
    run.back().seconds += query.integer(4);
    run.back().firstTry += query.integer(5);
  }
  if (!query.done()) return cause = db.lastError(), false;
  std::vector<DrillDayCount> counts;
  for (auto& [key, run] : runs) {
    // A drill in another time zone can start a day before the one read last.
    const auto earlier = [](const DrillDayCount& a, const DrillDayCount& b) {
      return a.day < b.day;
    };
    if (!std::is_sorted(run.begin(), run.end(), earlier))
      std::stable_sort(run.begin(), run.end(), earlier);
    for (DrillDayCount& count : run) {
      count.kind = key.first;
      count.finished = key.second;
      counts.push_back(std::move(count));
    }
  }
  countDrills(period, counts, figures);
  return true;
}

// The facts of the period's whole months come from fact_months, those of the
// days before them from the rows; the days of the last month after the
// period's last day (answers dated in the future) are taken away again.
bool readFacts(Database& db, ProgressFigures& figures, std::string& cause) {
  const Day end = figures.last + days(1);
  const Day firstMonth = stepStart(Step::Month, figures.first);
  const Day wholeMonths =
      firstMonth == figures.first ? firstMonth : nextStep(Step::Month, firstMonth);
  const bool months = wholeMonths < end;
  const Day afterLastMonth = nextStep(Step::Month, stepStart(Step::Month, figures.last));
  // Added up here rather than grouped by SQLite, for the same reason as the
  // drills: ten years are some fifty thousand month counts.
  Statement query = db.prepare(
      "SELECT dividend, divisor, shown, missed FROM fact_months WHERE month >= ?3 AND month <= ?4"
      " UNION ALL" +
          problemsShown("?1", "?2", "1") + " UNION ALL" + problemsShown("?5", "?6", "-1"),
      cause);
  if (!query) return false;
  const auto month = [](Day day) { return isoDay(day).substr(0, 7); };
  query.bind(1, secondsOf(figures.first))
      .bind(2, secondsOf(std::min(wholeMonths, end)))
      .bind(3, months ? month(wholeMonths) : std::string("9"))  // "9": after every month
      .bind(4, month(figures.last))
      .bind(5, secondsOf(months ? end : afterLastMonth))
      .bind(6, secondsOf(afterLastMonth));
  std::map<std::pair<std::int64_t, std::int64_t>, FactCount> facts;
  while (query.step()) {
    FactCount& fact = facts[{query.integer(0), query.integer(1)}];
    fact.shown += query.integer(2);
    fact.missed += query.integer(3);
  }
  if (!query.done()) return cause = db.lastError(), false;
  for (auto& [key, fact] : facts) {
    if (fact.shown <= 0) continue;
    fact.dividend = static_cast<std::int32_t>(key.first);
    fact.divisor = static_cast<std::int32_t>(key.second);
    figures.facts.push_back(fact);
  }
  return true;
}

bool readMostMissed(Database& db, ProgressFigures& figures, std::string& cause) {
  const std::vector<FactCount> missed = mostMissedFacts(figures.facts);
  // The last miss up to the period's last day: one dated later is not yet.
  Statement last = db.prepare(
      "SELECT p.shown_ms / 1000 + d.started_offset * 60 FROM problems p "
      "JOIN drills d ON d.id = p.drill_id "
      "WHERE p.dividend = ?1 AND p.divisor = ?2 AND p.first_try = 0 "
      "AND p.shown_ms < (?3 + 86400) * 1000 AND p.shown_ms / 1000 + d.started_offset * 60 < ?3 "
      "ORDER BY p.shown_ms DESC LIMIT 1",
      cause);
  if (!last) return false;
  for (const FactCount& fact : missed) {
    last.bind(1, std::int64_t{fact.dividend})
        .bind(2, std::int64_t{fact.divisor})
        .bind(3, secondsOf(figures.last + days(1)));
    if (!last.step()) return cause = db.lastError(), false;
    figures.mostMissed.push_back({fact, isoDay(dayOf(last.integer(0)))});
    last.reset();
  }
  return true;
}

// The drills dated after the period's last day: a clock that was wrong, a
// record brought from another computer.
bool readLater(Database& db, ProgressFigures& figures, std::string& cause) {
  Statement query = db.prepare(
      std::string("SELECT count(*), min(") + DrillLocal + "), max(" + DrillLocal +
          ") FROM drills d WHERE d.started_ms >= (?1 - 86400) * 1000 AND " + DrillLocal + " >= ?1",
      cause);
  if (!query) return false;
  query.bind(1, secondsOf(figures.last + days(1)));
  if (!query.step()) return cause = db.lastError(), false;
  figures.later = {query.integer(0), figures.last, figures.last};
  if (figures.later.drills > 0) {
    figures.later.first = dayOf(query.integer(1));
    figures.later.last = dayOf(query.integer(2));
  }
  return true;
}

// The kinds in the order of the drill window's buttons; a kind it does not
// know yet comes after them.
int kindRank(const std::string& kind) {
  constexpr const char* Kinds[] = {"even", "remainder", "hard"};
  const auto found = std::find(std::begin(Kinds), std::end(Kinds), kind);
  return static_cast<int>(found - std::begin(Kinds));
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
  std::stable_sort(
      figures.trend.begin(), figures.trend.end(),
      [](const TrendLine& a, const TrendLine& b) { return kindRank(a.kind) < kindRank(b.kind); });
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
      !readMostMissed(db, figures, cause) || !readLater(db, figures, cause))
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

std::vector<FactMonth> factHistory(Database& db, const FactRange& facts, int months, Day through,
                                   std::string& cause) {
  std::vector<FactMonth> history;
  Statement query = db.prepare(
      "SELECT month, sum(shown), sum(missed) FROM fact_months "
      "WHERE divisor = ?1 AND dividend BETWEEN ?2 AND ?3 AND month <= ?5 "
      "GROUP BY month HAVING sum(shown) > 0 ORDER BY month DESC LIMIT ?4",
      cause);
  if (!query) return history;
  query.bind(1, std::int64_t{facts.divisor})
      .bind(2, std::int64_t{facts.lowest})
      .bind(3, std::int64_t{facts.highest})
      .bind(4, std::int64_t{months})
      .bind(5, isoDay(through).substr(0, 7));
  while (query.step()) history.push_back({query.text(0), query.integer(1), query.integer(2)});
  if (!query.done()) cause = db.lastError();
  return history;
}

}  // namespace records
