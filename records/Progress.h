// The figures of the progress page over one period, each counted by the
// database: practice per day (or week, or month), first-try rate and
// seconds per problem per drill kind, and how often each fact was missed.
// The page and the printed report show these and compute nothing of their
// own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/Database.h"
#include "records/Events.h"
#include "records/ProgressPeriods.h"

namespace records {

struct PracticeStep {
  Day start;
  std::int64_t drills = 0;
  std::int64_t problems = 0;  // answered
  std::int64_t seconds = 0;
};

struct TrendPoint {
  Day start;
  std::int64_t problems = 0;  // of the finished drills of the step
  std::int64_t firstTry = 0;
  std::int64_t seconds = 0;
  int ratePercent() const;               // rounded
  double secondsPerProblem() const;
};

struct TrendLine {
  std::string kind;  // even, remainder, hard, …
  std::vector<TrendPoint> points;  // steps with finished drills only
};

// One fact (dividend ÷ divisor) over the period: the times it was answered
// and the times it was not right at the first try.
struct FactCount {
  std::int32_t dividend = 0;
  std::int32_t divisor = 0;
  std::int64_t shown = 0;
  std::int64_t missed = 0;
};

struct MissedFact {
  FactCount fact;
  std::string lastMissed;  // the pupil's day, "2026-12-17"
};

// Drills dated after the period's last day: none of the figures counts them.
struct LaterDrills {
  std::int64_t drills = 0;
  Day first;  // the first and last day they are dated
  Day last;
};

struct ProgressFigures {
  Day first;  // the period's first and last day
  Day last;
  std::vector<PracticeStep> practice;  // every step of the period, oldest first
  std::int64_t drills = 0;
  std::int64_t problems = 0;
  std::int64_t seconds = 0;
  std::vector<TrendLine> trend;  // in the drill window's order of kinds
  std::vector<FactCount> facts;  // facts answered in the period, by dividend and divisor
  std::vector<MissedFact> mostMissed;
  LaterDrills later;
};

// The local day of a moment.
Day localDay(const Moment& at);

// The figures of the period that ends on the day of now. Nothing (and the
// cause) when the record cannot be read.
std::optional<ProgressFigures> readProgress(Database& db, const ProgressPeriod& period,
                                            const Moment& now, std::string& cause);

// The period with nothing in it: every step empty (no record yet).
ProgressFigures noProgress(const ProgressPeriod& period, const Moment& now);

// The pieces the figures are made of, shared by every place that counts
// them (this computer's record, the school's server).

// The drills of one kind, finished or not, that started on one day.
struct DrillDayCount {
  std::string kind;
  bool finished = false;
  Day day;
  std::int64_t drills = 0;
  std::int64_t problems = 0;  // answered
  std::int64_t seconds = 0;
  std::int64_t firstTry = 0;
};

// The first and last day of the period that ends on the day of now; over
// the whole record it starts on the day of the first drill (if any).
void framePeriod(const ProgressPeriod& period, const Moment& now, std::optional<Day> firstDrill,
                 ProgressFigures& figures);
// Practice and the trend of a framed period from its drill counts, ordered
// by kind, finished or not, and day.
void countDrills(const ProgressPeriod& period, const std::vector<DrillDayCount>& counts,
                 ProgressFigures& figures);
// The facts the page lists as missed most (at most ten), in its order.
std::vector<FactCount> mostMissedFacts(const std::vector<FactCount>& facts);

// Facts of one cell of the map: dividends lo to hi by one divisor.
struct FactRange {
  std::int32_t divisor = 0;
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
};

struct FactMonth {
  std::string month;  // "2026-12"
  std::int64_t shown = 0;
  std::int64_t missed = 0;
};

// The newest months up to the one of the day through in which the facts were
// answered, newest first.
std::vector<FactMonth> factHistory(Database& db, const FactRange& facts, int months, Day through,
                                   std::string& cause);

}  // namespace records
