// Each figure is one grouped query with the values as parameters ($1 the
// class or the pupil, then the period's first and next day: in the pupils'
// own seconds for the drills, as day and month numbers for the counts). A
// class is read pupil by pupil, each through an index that starts with the
// pupil. Drills are found through (pupil, started_ms), a day either side of
// the period, and the offset kept with each drill decides its day, as on the
// pupil's own computer; facts come from the counts the server keeps per
// pupil, day and month (FactDays.cpp), not from the problem rows.
#include "records/server/ClassReading.h"

#include <algorithm>
#include <chrono>

namespace records::server {
namespace {

using namespace std::chrono;

// Runs one statement with its values as parameters; nothing (and the
// server's words) unless it succeeded.
std::optional<Result> query(Connection& server, const std::string& sql,
                            const std::vector<std::string>& values, std::string& cause) {
  Result result = server.run(sql, {values.begin(), values.end()}, cause);
  if (result.ok()) return result;
  if (cause.empty()) cause = result.error();  // else the connection's own words
  return std::nullopt;
}

// Whose rows a query reads, as the pupils u(role) it reads them for, one
// after the other: each pupil's rows are then a range of an index that
// starts with the pupil.
struct Whose {
  const char* pupils;
};
constexpr Whose OfClass{"(SELECT role FROM drimo.pupils WHERE class = $1) u"};
constexpr Whose OfPupil{"(SELECT $1::name AS role) u"};

std::string from(const Whose& who) { return std::string(" FROM ") + who.pupils + " CROSS JOIN LATERAL "; }

// The pupil's own clock of a drill in seconds, as if it were UTC.
constexpr const char* DrillLocal = "(d.started_ms / 1000 + d.started_offset * 60)";

// Drills that started on the days [$2, $3) of the pupils' calendar, found
// through the start time's index within a day of them.
std::string drillsBetween() {
  return std::string(" d.started_ms >= ($2::bigint - 86400) * 1000 AND d.started_ms < ($3::bigint + 86400) * 1000 AND ") +
         DrillLocal + " >= $2::bigint AND " + DrillLocal + " < $3::bigint ";
}

// A drill's answered problems: its size once finished, else those answered.
constexpr const char* Answered =
    "CASE WHEN d.finished THEN d.size ELSE (SELECT count(*) FROM drimo.problems a"
    " WHERE a.pupil = d.pupil AND a.drill_id = d.id AND a.answer_ms IS NOT NULL) END";
constexpr const char* Seconds = "coalesce(d.seconds, (d.ended_ms - d.started_ms) / 1000, 0)";

std::string secondsText(Day day) {
  return std::to_string(sys_seconds(day).time_since_epoch().count());
}

Day dayOf(std::int64_t localSeconds) { return floor<days>(sys_seconds(seconds(localSeconds))); }

// The server's checks keep times from 2000 to 2100 (RowChecks.cpp); rows
// from before the checks existed may lie outside, and are left out here so
// that no forged time stretches a period over millennia.
constexpr std::int64_t EarliestMs = 946'684'800'000;  // 2000-01-01
constexpr std::int64_t EarliestDay = 10'957;          // the same, in days
constexpr std::int64_t LatestDay = 47'482;            // 2100-01-01

// The period's days: over the whole record from the first drill of whoever is read.
bool frame(Connection& server, const Whose& who, const std::string& name, const ProgressPeriod& period,
           const Moment& now, ProgressFigures& figures, std::string& cause) {
  std::optional<Day> first;
  if (period.days == 0) {
    const std::optional<Result> result =
        query(server,
              std::string("SELECT ") + DrillLocal + from(who) +
                  "(SELECT started_ms, started_offset FROM drimo.drills d"
                  " WHERE d.pupil = u.role AND d.started_ms >= " +
                  std::to_string(EarliestMs) +
                  " ORDER BY d.started_ms LIMIT 1) d"
                  " ORDER BY d.started_ms LIMIT 1",
              {name}, cause);
    if (!result) return false;
    if (result->rows() > 0) first = std::max(dayOf(result->integer(0, 0)), Day(days(EarliestDay)));
  }
  framePeriod(period, now, first, figures);
  return true;
}

std::vector<std::string> periodValues(const std::string& name, const ProgressFigures& figures) {
  return {name, secondsText(figures.first), secondsText(figures.last + days(1))};
}

// From the counts the server keeps: the whole months of the period from
// the month counts, the days before the first of them from the day counts.
std::optional<std::vector<FactCount>> readFacts(Connection& server, const Whose& who,
                                                const std::string& name, Day first,
                                                std::string& cause) {
  const Day wholeMonths = stepStart(records::Step::Month, first) == first
                              ? first
                              : nextStep(records::Step::Month, stepStart(records::Step::Month, first));
  const year_month_day month(wholeMonths);
  const int monthNumber = (int(month.year()) - 1970) * 12 + int(unsigned(month.month())) - 1;
  const std::optional<Result> result = query(
      server,
      "SELECT f.dividend, f.divisor, sum(f.shown), sum(f.missed)" + from(who) +
          "(SELECT dividend, divisor, sum(shown) AS shown, sum(missed) AS missed FROM ("
          "  SELECT dividend, divisor, shown, missed FROM drimo.fact_days"
          "   WHERE pupil = u.role AND day >= $2::int AND day < $3::int"
          "  UNION ALL"
          "  SELECT dividend, divisor, shown, missed FROM drimo.fact_months"
          "   WHERE pupil = u.role AND month >= $4::int) c"
          " GROUP BY 1, 2) f"
          " GROUP BY 1, 2 HAVING sum(f.shown) > 0 ORDER BY 1, 2",
      {name, std::to_string(first.time_since_epoch().count()),
       std::to_string(wholeMonths.time_since_epoch().count()), std::to_string(monthNumber)},
      cause);
  if (!result) return std::nullopt;
  std::vector<FactCount> facts;
  for (int row = 0; row < result->rows(); ++row)
    facts.push_back({static_cast<std::int32_t>(result->integer(row, 0)),
                     static_cast<std::int32_t>(result->integer(row, 1)), result->integer(row, 2),
                     result->integer(row, 3)});
  return facts;
}

bool readDrills(Connection& server, const ProgressPeriod& period, const std::vector<std::string>& values,
                ProgressFigures& figures, std::string& cause) {
  const std::optional<Result> result = query(server,
                              std::string("SELECT d.kind, d.finished, ") + DrillLocal +
                                  " / 86400, count(*), sum(" + Answered + "), sum(" + Seconds +
                                  "), sum(coalesce(d.first_try, 0)) FROM drimo.drills d WHERE"
                                  " d.pupil = $1 AND" + drillsBetween() +
                                  "GROUP BY 1, 2, 3 ORDER BY d.kind COLLATE \"C\", 2, 3",
                              values, cause);
  if (!result) return false;
  std::vector<DrillDayCount> counts;
  for (int row = 0; row < result->rows(); ++row)
    counts.push_back({result->text(row, 0), result->text(row, 1) == "t", Day(days(result->integer(row, 2))),
                      result->integer(row, 3), result->integer(row, 4), result->integer(row, 5),
                      result->integer(row, 6)});
  countDrills(period, counts, figures);
  return true;
}

// The day each of the facts missed most was last missed, whenever it was,
// by the pupil or by anyone of the class.
std::optional<std::vector<MissedFact>> readMostMissed(Connection& server, const Whose& who,
                                                      const std::string& name,
                                                      const std::vector<FactCount>& facts,
                                                      std::string& cause) {
  const std::vector<FactCount> missed = mostMissedFacts(facts);
  std::vector<MissedFact> listed;
  if (missed.empty()) return listed;
  std::string dividends = "{", divisors = "{";
  for (const FactCount& fact : missed) {
    dividends += std::to_string(fact.dividend) + ",";
    divisors += std::to_string(fact.divisor) + ",";
  }
  dividends.back() = '}';
  divisors.back() = '}';
  const std::optional<Result> result =
      query(server,
            "SELECT f.dividend, f.divisor, max(f.day)" + from(who) +
                "(SELECT dividend, divisor, max(day) AS day FROM drimo.fact_days"
                " WHERE pupil = u.role AND missed > 0 AND day BETWEEN " +
                std::to_string(EarliestDay) + " AND " + std::to_string(LatestDay) +
                " AND (dividend, divisor) IN (SELECT * FROM unnest($2::int[], $3::int[]))"
                " GROUP BY 1, 2) f GROUP BY 1, 2",
            {name, dividends, divisors}, cause);
  if (!result) return std::nullopt;
  for (const FactCount& fact : missed) {
    std::string last;
    for (int row = 0; row < result->rows(); ++row)
      if (result->integer(row, 0) == fact.dividend && result->integer(row, 1) == fact.divisor)
        last = isoDay(Day(days(result->integer(row, 2))));
    listed.push_back({fact, last});
  }
  return listed;
}

}  // namespace

std::optional<int> PupilPractice::ratePercent() const {
  if (finishedProblems <= 0) return std::nullopt;
  return static_cast<int>((firstTry * 100 + finishedProblems / 2) / finishedProblems);
}

std::optional<std::vector<std::string>> readableClasses(Connection& server, std::string& cause) {
  const std::optional<Result> result = query(server, "SELECT name FROM drimo.classes ORDER BY name", {}, cause);
  if (!result) return std::nullopt;
  std::vector<std::string> classes;
  for (int row = 0; row < result->rows(); ++row) classes.push_back(result->text(row, 0));
  return classes;
}

std::optional<ClassFigures> readClass(Connection& server, const std::string& className,
                                      const ProgressPeriod& period, const Moment& now,
                                      std::string& cause) {
  ProgressFigures frameOnly;
  if (!frame(server, OfClass, className, period, now, frameOnly, cause)) return std::nullopt;
  ClassFigures figures{frameOnly.first, frameOnly.last, {}, {}, {}};
  const std::vector<std::string> values = periodValues(className, frameOnly);

  // Every pupil of the class, those who did nothing too.
  const std::optional<Result> pupils = query(
      server,
      std::string("SELECT u.role, d.*") + from(OfClass) + "(SELECT count(*), coalesce(sum(" + Answered +
          "), 0), coalesce(sum(" + Seconds + "), 0), coalesce(sum(d.size) FILTER (WHERE d.finished), 0),"
          " coalesce(sum(d.first_try) FILTER (WHERE d.finished), 0)"
          " FROM drimo.drills d WHERE d.pupil = u.role AND" + drillsBetween() + ") d ORDER BY u.role",
      values, cause);
  if (!pupils) return std::nullopt;
  for (int row = 0; row < pupils->rows(); ++row)
    figures.pupils.push_back({pupils->text(row, 0), pupils->integer(row, 1), pupils->integer(row, 2),
                              pupils->integer(row, 3), pupils->integer(row, 4),
                              pupils->integer(row, 5)});

  std::optional<std::vector<FactCount>> facts = readFacts(server, OfClass, className, figures.first, cause);
  if (!facts) return std::nullopt;
  figures.facts = std::move(*facts);
  auto mostMissed = readMostMissed(server, OfClass, className, figures.facts, cause);
  if (!mostMissed) return std::nullopt;
  figures.mostMissed = std::move(*mostMissed);
  return figures;
}

std::optional<ProgressFigures> readPupilProgress(Connection& server, const std::string& pupil,
                                                 const ProgressPeriod& period, const Moment& now,
                                                 std::string& cause) {
  ProgressFigures figures;
  if (!frame(server, OfPupil, pupil, period, now, figures, cause)) return std::nullopt;
  const std::vector<std::string> values = periodValues(pupil, figures);
  if (!readDrills(server, period, values, figures, cause)) return std::nullopt;
  std::optional<std::vector<FactCount>> facts = readFacts(server, OfPupil, pupil, figures.first, cause);
  if (!facts) return std::nullopt;
  figures.facts = std::move(*facts);
  auto mostMissed = readMostMissed(server, OfPupil, pupil, figures.facts, cause);
  if (!mostMissed) return std::nullopt;
  figures.mostMissed = std::move(*mostMissed);
  return figures;
}

}  // namespace records::server
