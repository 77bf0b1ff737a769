#include "records/ProgressPeriods.h"

#include <cstdio>

namespace records {
namespace {

using namespace std::chrono;

struct StepRule {
  const char* sqlModifiers;   // after 'unixepoch' in date()
  const char* captionFormat;  // of year, month, day
  Day (*start)(Day day);
  Day (*next)(Day start);
};

// Indexed by Step.
constexpr StepRule StepRules[] = {
    {"", "%2$d/%3$d", [](Day day) { return day; }, [](Day start) { return start + days(1); }},
    {", '-6 days', 'weekday 1'", "%2$d/%3$d〜",
     [](Day day) { return day - (weekday(day) - Monday); },
     [](Day start) { return start + days(7); }},
    {", 'start of month'", "%1$d/%2$d",
     [](Day day) {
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
  for (Day d = stepStart(step, first); d <= last; d = nextStep(step, d)) all.push_back(d);
  return all;
}

std::string stepCaption(Step step, Day start) {
  const year_month_day date(start);
  char text[32];
  std::snprintf(text, sizeof text, rule(step).captionFormat, static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

const char* stepModifiers(Step step) { return rule(step).sqlModifiers; }

}  // namespace records
