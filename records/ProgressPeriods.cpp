/*
 * Finds the first day of the day, week or month step that holds a given day, moves from one step
 * to the next, and captions a step for an axis. All three jobs look up one table of rules by the
 * Step value, so the rows of StepRules must stay in the order of Step's enumerators. steps() calls
 * stepStart once and then nextStep until it passes the last day.
 */
#include "records/ProgressPeriods.h"

#include <cstdio>

namespace records {
namespace {

using namespace std::chrono;

std::string numbers(const char* format, int first, int second) {
  char text[32];
  std::snprintf(text, sizeof text, format, first, second);
  return text;
}

int monthOf(const year_month_day& date) { return static_cast<int>(unsigned(date.month())); }
int dayOf(const year_month_day& date) { return static_cast<int>(unsigned(date.day())); }

// The week rule steps back by the days since Monday (0 to 6), so a Sunday goes back six days.
// Adding one month to a month's first day always lands on a valid first day.
struct StepRule {
  std::string (*caption)(const year_month_day& start);
  Day (*start)(Day day);
  Day (*next)(Day start);
};

// Indexed by Step.
constexpr StepRule StepRules[] = {
    {[](const year_month_day& d) { return numbers("%d/%d", monthOf(d), dayOf(d)); },
     [](Day day) { return day; }, [](Day start) { return start + days(1); }},
    {[](const year_month_day& d) { return numbers("%d/%d〜", monthOf(d), dayOf(d)); },
     [](Day day) { return day - (weekday(day) - Monday); },
     [](Day start) { return start + days(7); }},
    {[](const year_month_day& d) { return numbers("%d/%d", int(d.year()), monthOf(d)); },
     [](Day day) {
       // A day on the 17th gives the first day of its own month and year.
       const year_month_day date(day);
       return sys_days(date.year() / date.month() / 1);
     },
     [](Day start) { return sys_days(year_month_day(start) + months(1)); }},
};

const StepRule& rule(Step step) { return StepRules[static_cast<int>(step)]; }

}  // namespace

std::string isoDay(Day day) {
  const year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

Day stepStart(Step step, Day day) { return rule(step).start(day); }

Day nextStep(Step step, Day start) { return rule(step).next(start); }

std::vector<Day> steps(Step step, Day first, Day last) {
  std::vector<Day> all;
  // The list runs from the step holding first through the step holding last. For weeks, a
  // Wednesday first and the following Tuesday last give two Mondays.
  for (Day d = stepStart(step, first); d <= last; d = nextStep(step, d)) all.push_back(d);
  return all;
}

std::string stepCaption(Step step, Day start) { return rule(step).caption(year_month_day(start)); }

}  // namespace records
