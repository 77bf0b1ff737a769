// Each figure is one grouped query with the values as parameters ($1 the
// class or the pupil, $2 and $3 the period's first and next day in the
// pupils' own seconds). Drills are found through (pupil, started_ms), a day
// either side of the period, and the offset kept with each drill decides
// its day, as on the pupil's own computer; facts come from the counts the
// server keeps per pupil and day (drimo.fact_days), not from the problem
// rows, so a class's year is counted from a few hundred thousand rows.
#include "records/server/ClassReading.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace records::server {
namespace {

using namespace std::chrono;

struct ResultFree {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

std::string serverError(PGconn& server) {
  std::string message = PQerrorMessage(&server);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message.empty() ? "the server did not answer" : message;
}

// Runs one statement with its values as text parameters; nothing (and the
// server's message) unless it returned rows.
Result query(PGconn& server, const std::string& sql, const std::vector<std::string>& values,
             std::string& cause) {
  std::vector<const char*> parameters;
  for (const std::string& value : values) parameters.push_back(value.c_str());
  Result result(PQexecParams(&server, sql.c_str(), static_cast<int>(parameters.size()), nullptr,
                             parameters.data(), nullptr, nullptr, 0));
  if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    cause = result ? std::string(PQresultErrorMessage(result.get())) : serverError(server);
    while (!cause.empty() && cause.back() == '\n') cause.pop_back();
    return nullptr;
  }
  return result;
}

std::int64_t integer(const Result& result, int row, int column) {
  return std::strtoll(PQgetvalue(result.get(), row, column), nullptr, 10);
}

std::string text(const Result& result, int row, int column) {
  return PQgetvalue(result.get(), row, column);
}

bool isTrue(const Result& result, int row, int column) {
  return text(result, row, column) == "t";
}

// Whose rows a query reads: the pupils of a class, or one pupil ($1).
struct Whose {
  const char* pupils;  // after a pupil column
};
constexpr Whose OfClass{" IN (SELECT role FROM drimo.pupils WHERE class = $1)"};
constexpr Whose OfPupil{" = $1"};

std::string whose(const Whose& who, const char* column) { return std::string(column) + who.pupils; }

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

// The period's days: over the whole record from the first drill of whoever is read.
bool frame(PGconn& server, const Whose& who, const std::string& name, const ProgressPeriod& period,
           const Moment& now, ProgressFigures& figures, std::string& cause) {
  std::optional<Day> first;
  if (period.days == 0) {
    const Result result = query(server,
                                std::string("SELECT ") + DrillLocal + " FROM drimo.drills d WHERE " +
                                    whose(who, "d.pupil") + " ORDER BY d.started_ms LIMIT 1",
                                {name}, cause);
    if (!result) return false;
    if (PQntuples(result.get()) > 0) first = dayOf(integer(result, 0, 0));
  }
  framePeriod(period, now, first, figures);
  return true;
}

std::vector<std::string> periodValues(const std::string& name, const ProgressFigures& figures) {
  return {name, secondsText(figures.first), secondsText(figures.last + days(1))};
}

// From the counts the server keeps a day at a time.
std::optional<std::vector<FactCount>> readFacts(PGconn& server, const Whose& who,
                                                const std::vector<std::string>& values,
                                                std::string& cause) {
  const Result result = query(server,
                              "SELECT f.dividend, f.divisor, sum(f.shown), sum(f.missed)"
                              " FROM drimo.fact_days f WHERE " + whose(who, "f.pupil") +
                                  " AND f.day >= $2::bigint / 86400 AND f.day < $3::bigint / 86400"
                                  " GROUP BY 1, 2 HAVING sum(f.shown) > 0 ORDER BY 1, 2",
                              values, cause);
  if (!result) return std::nullopt;
  std::vector<FactCount> facts;
  for (int row = 0; row < PQntuples(result.get()); ++row)
    facts.push_back({static_cast<std::int32_t>(integer(result, row, 0)),
                     static_cast<std::int32_t>(integer(result, row, 1)), integer(result, row, 2),
                     integer(result, row, 3)});
  return facts;
}

bool readDrills(PGconn& server, const ProgressPeriod& period, const std::vector<std::string>& values,
                ProgressFigures& figures, std::string& cause) {
  const Result result = query(server,
                              std::string("SELECT d.kind, d.finished, ") + DrillLocal +
                                  " / 86400, count(*), sum(" + Answered + "), sum(" + Seconds +
                                  "), sum(coalesce(d.first_try, 0)) FROM drimo.drills d WHERE " +
                                  whose(OfPupil, "d.pupil") + " AND" + drillsBetween() +
                                  "GROUP BY 1, 2, 3 ORDER BY d.kind COLLATE \"C\", 2, 3",
                              values, cause);
  if (!result) return false;
  std::vector<DrillDayCount> counts;
  for (int row = 0; row < PQntuples(result.get()); ++row)
    counts.push_back({text(result, row, 0), isTrue(result, row, 1), Day(days(integer(result, row, 2))),
                      integer(result, row, 3), integer(result, row, 4), integer(result, row, 5),
                      integer(result, row, 6)});
  countDrills(period, counts, figures);
  return true;
}

// The day each of the facts missed most was last missed, whenever it was.
bool readMostMissed(PGconn& server, const std::string& pupil, ProgressFigures& figures,
                    std::string& cause) {
  const std::vector<FactCount> missed = mostMissedFacts(figures.facts);
  if (missed.empty()) return true;
  std::string dividends = "{", divisors = "{";
  for (const FactCount& fact : missed) {
    dividends += std::to_string(fact.dividend) + ",";
    divisors += std::to_string(fact.divisor) + ",";
  }
  dividends.back() = '}';
  divisors.back() = '}';
  const Result result = query(
      server,
      "SELECT f.dividend, f.divisor, max(f.day) FROM drimo.fact_days f"
      " WHERE f.pupil = $1 AND f.missed > 0"
      " AND (f.dividend, f.divisor) IN (SELECT * FROM unnest($2::int[], $3::int[]))"
      " GROUP BY 1, 2",
      {pupil, dividends, divisors}, cause);
  if (!result) return false;
  for (const FactCount& fact : missed) {
    std::string last;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      if (integer(result, row, 0) == fact.dividend && integer(result, row, 1) == fact.divisor)
        last = isoDay(Day(days(integer(result, row, 2))));
    figures.mostMissed.push_back({fact, last});
  }
  return true;
}

}  // namespace

std::optional<int> PupilPractice::ratePercent() const {
  if (finishedProblems <= 0) return std::nullopt;
  return static_cast<int>((firstTry * 100 + finishedProblems / 2) / finishedProblems);
}

std::optional<std::vector<std::string>> readableClasses(PGconn& server, std::string& cause) {
  const Result result = query(server, "SELECT name FROM drimo.classes ORDER BY name", {}, cause);
  if (!result) return std::nullopt;
  std::vector<std::string> classes;
  for (int row = 0; row < PQntuples(result.get()); ++row) classes.push_back(text(result, row, 0));
  return classes;
}

std::optional<ClassFigures> readClass(PGconn& server, const std::string& className,
                                      const ProgressPeriod& period, const Moment& now,
                                      std::string& cause) {
  ProgressFigures frameOnly;
  if (!frame(server, OfClass, className, period, now, frameOnly, cause)) return std::nullopt;
  ClassFigures figures{frameOnly.first, frameOnly.last, {}, {}};
  const std::vector<std::string> values = periodValues(className, frameOnly);

  // Every pupil of the class, those who did nothing too.
  const Result pupils = query(
      server,
      std::string("SELECT u.role, count(d.id), coalesce(sum(") + Answered + "), 0), coalesce(sum(" +
          Seconds + "), 0), coalesce(sum(d.size) FILTER (WHERE d.finished), 0),"
          " coalesce(sum(d.first_try) FILTER (WHERE d.finished), 0)"
          " FROM drimo.pupils u LEFT JOIN drimo.drills d ON d.pupil = u.role AND" +
          drillsBetween() + "WHERE u.class = $1 GROUP BY u.role ORDER BY u.role",
      values, cause);
  if (!pupils) return std::nullopt;
  for (int row = 0; row < PQntuples(pupils.get()); ++row)
    figures.pupils.push_back({text(pupils, row, 0), integer(pupils, row, 1), integer(pupils, row, 2),
                              integer(pupils, row, 3), integer(pupils, row, 4),
                              integer(pupils, row, 5)});

  std::optional<std::vector<FactCount>> facts = readFacts(server, OfClass, values, cause);
  if (!facts) return std::nullopt;
  figures.facts = std::move(*facts);
  return figures;
}

std::optional<ProgressFigures> readPupilProgress(PGconn& server, const std::string& pupil,
                                                 const ProgressPeriod& period, const Moment& now,
                                                 std::string& cause) {
  ProgressFigures figures;
  if (!frame(server, OfPupil, pupil, period, now, figures, cause)) return std::nullopt;
  const std::vector<std::string> values = periodValues(pupil, figures);
  if (!readDrills(server, period, values, figures, cause)) return std::nullopt;
  std::optional<std::vector<FactCount>> facts = readFacts(server, OfPupil, values, cause);
  if (!facts) return std::nullopt;
  figures.facts = std::move(*facts);
  if (!readMostMissed(server, pupil, figures, cause)) return std::nullopt;
  return figures;
}

}  // namespace records::server
