// The two sides of "getting better?", kind by kind, and the sentence that tells them.
#include "records/Comparison.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace records {
namespace {

// One row per period length, matched exactly against the period's days; steps is the number of
// trend steps on each side, so a 28-day period compares the newest 7 steps with the 7 before.
struct Stretch {
  int days;   // the period's
  int steps;  // of its trend, on each side
  const char* recent;
  const char* before;
};

// A period whose days match no row gives no change at all.
constexpr Stretch Stretches[] = {
    {28, 7, "この1週間", "その前の1週間"},
    {91, 4, "この4週間", "その前の4週間"},
    {365, 13, "この3か月", "その前の3か月"},
    {0, 12, "この1年", "その前の1年"},
};

// Rate and perProblem divide by problems, so they are called only after both sides have reached
// ProblemsToCompare.
struct Side {
  std::int64_t problems = 0, firstTry = 0, seconds = 0;
  void add(const TrendPoint& p) {
    problems += p.problems;
    firstTry += p.firstTry;
    seconds += p.seconds;
  }
  double rate() const {
    return 100.0 * static_cast<double>(firstTry) / static_cast<double>(problems);
  }
  double perProblem() const { return static_cast<double>(seconds) / static_cast<double>(problems); }
};

}  // namespace

std::optional<Change> recentChange(const ProgressFigures& figures, const ProgressPeriod& period) {
  const Stretch* stretch = nullptr;
  for (const Stretch& s : Stretches)
    if (s.days == period.days) stretch = &s;
  if (!stretch) return std::nullopt;
  // The newest steps of the trend (today's the last), and as many before them.
  const auto stepBefore = [&](Day start) {
    return stepStart(period.trend, start - std::chrono::days(1));
  };
  // Starts at the step holding the last day and walks back steps-1 times, so the recent side is
  // steps steps long including today's; e.g. 4 steps mean today's step and 3 earlier ones.
  Day recentStart = stepStart(period.trend, figures.last);
  for (int i = 1; i < stretch->steps; ++i) recentStart = stepBefore(recentStart);
  Day beforeStart = recentStart;
  // The before side is the same number of steps, ending just before recentStart; older points fall
  // outside both sides and are ignored.
  for (int i = 0; i < stretch->steps; ++i) beforeStart = stepBefore(beforeStart);

  // Each kind against itself, weighted by the smaller of its two sides.
  double faster = 0, points = 0, weights = 0;
  for (const TrendLine& line : figures.trend) {
    Side recent, before;
    for (const TrendPoint& p : line.points) {
      if (p.start >= recentStart)
        recent.add(p);
      else if (p.start >= beforeStart)
        before.add(p);
    }
    // A kind with fewer than 20 problems on either side is skipped rather than compared.
    if (recent.problems < ProblemsToCompare || before.problems < ProblemsToCompare) continue;
    // Example: recent 30 problems in 150 s (5.0 s each), 24 first-try (80%); before 40 in 240 s
    // (6.0 s), 28 first-try (70%). Weight 30 adds 30 × 1.0 to faster and 30 × 10 to points.
    const double weight = static_cast<double>(std::min(recent.problems, before.problems));
    faster += weight * (before.perProblem() - recent.perProblem());
    points += weight * (recent.rate() - before.rate());
    weights += weight;
  }
  // No kind qualified; otherwise seconds are rounded to tenths (0.84 to 0.8) and the rate to whole
  // points.
  if (weights == 0) return std::nullopt;
  return Change{stretch->recent, stretch->before, std::round(10 * faster / weights) / 10,
                static_cast<int>(std::lround(points / weights))};
}

std::string changeSentence(const Change& change) {
  char seconds[32];
  // The absolute value keeps the sign out of the number; the direction word carries it.
  std::snprintf(seconds, sizeof seconds, "%.1f", std::fabs(change.fasterSeconds));
  const std::string time = change.fasterSeconds == 0
                               ? std::string("1問あたりの時間は かわらず")
                               : std::string("1問あたり ") + seconds + "秒 " +
                                     (change.fasterSeconds > 0 ? "はやく" : "おそく");
  const std::string rate = change.ratePoints == 0
                               ? std::string("1回で正解は かわりません")
                               : "1回で正解が " + std::to_string(std::abs(change.ratePoints)) +
                                     "% " + (change.ratePoints > 0 ? "ふえました" : "へりました");
  // Both rounded to zero, which also covers a rounded -0.0, gives one combined sentence instead of
  // two unchanged clauses.
  if (change.fasterSeconds == 0 && change.ratePoints == 0)
    return std::string(change.recent) + "は、" + change.before +
           "と くらべて 1問あたりの時間も 1回で正解も かわりません。";
  return std::string(change.recent) + "は、" + change.before + "より " + time + "、" + rate + "。";
}

}  // namespace records
