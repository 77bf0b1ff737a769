// The periods a parent can look back over, and the calendar steps the
// progress figures are counted in. Days are the pupil's own calendar days
// (local time of each drill); a week starts on Monday.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace records {

enum class Step { Day, Week, Month };

struct ProgressPeriod {
  const char* caption;  // as the page offers it
  int days;             // 0: the whole record
  Step practice;        // one bar per
  Step trend;           // one point per
};

inline constexpr ProgressPeriod ProgressPeriods[] = {
    {"4週間", 28, Step::Day, Step::Day},
    {"3か月", 91, Step::Day, Step::Week},
    {"1年", 365, Step::Week, Step::Week},
    {"全部", 0, Step::Month, Step::Month},
};

using Day = std::chrono::sys_days;

// "2026-12-17".
std::string isoDay(Day day);
// The first day of the step that holds day.
Day stepStart(Step step, Day day);
// The first day of the next step.
Day nextStep(Step step, Day start);
// Every step from the one holding first to the one holding last, by its
// first day.
std::vector<Day> steps(Step step, Day first, Day last);
// A short caption of a step for an axis: "12/3", "12/1〜", "2026/12".
std::string stepCaption(Step step, Day start);

}  // namespace records
