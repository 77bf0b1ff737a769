// The figures of the teacher's pages as HTML fragments: counts, times and
// rates in the words of the desktop's class view, the tables every plot has
// beside it, the class's map of hard facts and a pupil's plots as SVG drawn
// from the same numbers their tables show. Only server/TeacherPages.cpp
// uses these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/Progress.h"
#include "records/ProgressPeriods.h"

namespace server::figures {

// "12,345", as the desktop's Japanese locale writes a count.
std::string countText(std::int64_t count);
// "3分05秒", "1時間02分".
std::string durationText(std::int64_t seconds);
// "42%", rounded; "—" when there is nothing to count.
std::string percentText(std::int64_t part, std::int64_t whole);
// "2026/12/17".
std::string dayText(records::Day day);

// A table's start with its caption and column headers (text, escaped here);
// its rows, the first cell a header of the row and the others figures on
// the right (cells already HTML); and its end.
std::string tableStart(std::string_view caption, const std::vector<std::string>& headers);
std::string row(const std::vector<std::string>& cells);
inline constexpr const char* TableEnd = "</tbody>\n</table>\n";

// Both grids of the map (even divisions, those with a remainder), each
// beside its table, the legend and the problems missed most; idPrefix keeps
// two maps' ids apart.
std::string factMap(const std::vector<records::FactCount>& facts,
                    const std::vector<records::MissedFact>& mostMissed,
                    const std::string& idPrefix);
// How many drills each step of the period holds: bars and the table.
std::string practicePart(const records::ProgressFigures& figures,
                         const records::ProgressPeriod& period);
// The first-try rate of each kind over the steps: lines and the table.
std::string trendPart(const records::ProgressFigures& figures,
                      const records::ProgressPeriod& period);

}  // namespace server::figures
