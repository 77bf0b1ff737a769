// A record made by hand for tests: a temporary folder on the real disk,
// drills written through the record's own writer, and the small record
// whose every figure the progress tests count by hand.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "records/Events.h"
#include "records/ProgressPeriods.h"
#include "records/RecordWriter.h"

namespace handmade {

using namespace std::chrono;
using records::Day;

inline constexpr std::int32_t Japan = 9 * 60;

inline std::int64_t msAt(Day day, int hour, int minute, int second = 0, std::int32_t offset = Japan) {
  return (sys_seconds(day).time_since_epoch().count() + hour * 3600 + minute * 60 + second -
          offset * 60) *
         1000;
}

inline Day date(int y, unsigned m, unsigned d) { return sys_days(year(y) / month(m) / day(d)); }

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/drimo-progress-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A drill of the kind given, each problem (dividend, divisor, wrong digits
// typed before the right answer), one minute apart from the start.
struct Problem {
  std::int32_t dividend, divisor;
  int wrong;
};

inline void drill(std::vector<records::Event>& events, std::int64_t id, const char* kind,
           std::int64_t startMs, std::int32_t offset, std::vector<Problem> problems,
           std::optional<records::Results> results, std::int64_t endMs) {
  events.push_back(records::DrillStarted{id, kind, static_cast<std::int32_t>(problems.size()),
                                         {startMs, offset}});
  std::int32_t place = 0;
  for (const Problem& p : problems) {
    const std::int64_t shown = startMs + 30'000 + 60'000 * place++;
    events.push_back(records::ProblemShown{id, place, p.dividend, p.divisor, p.dividend / p.divisor,
                                           p.dividend % p.divisor, shown});
    for (int w = 0; w < p.wrong; ++w)
      events.push_back(records::WrongDigit{id, place, "quotient", 0, shown + 1000 + w});
    events.push_back(records::RightAnswer{id, place, shown + 5000});
  }
  events.push_back(records::DrillEnded{id, results, {endMs, offset}});
}

// Four drills around the four weeks that end on 2026-03-03 (Japan): the
// evening before them, just after midnight of their first day, one over the
// month's end left unfinished, and one kept in UTC on their last day.
inline std::vector<records::Event> smallRecordEvents() {
  std::vector<records::Event> events;
  drill(events, 1, "even", msAt(date(2026, 2, 3), 23, 50), Japan, {{6, 2, 1}},
        records::Results{0, 1, 0, 40}, msAt(date(2026, 2, 3), 23, 52));
  drill(events, 2, "even", msAt(date(2026, 2, 4), 0, 10), Japan, {{6, 2, 0}, {8, 2, 1}},
        records::Results{1, 1, 50, 30}, msAt(date(2026, 2, 4), 0, 12));
  drill(events, 3, "remainder", msAt(date(2026, 2, 28), 23, 59), Japan, {{7, 2, 2}, {9, 2, 0}},
        std::nullopt, msAt(date(2026, 3, 1), 0, 1));
  drill(events, 4, "hard", msAt(date(2026, 3, 3), 0, 30, 0, 0), 0, {{60, 9, 2}},
        records::Results{0, 2, 0, 10}, msAt(date(2026, 3, 3), 0, 32, 0, 0));
  return events;
}

inline bool writeSmallRecord(records::Database& db, std::string& cause) {
  records::RecordWriter writer(db);
  return writer.write(smallRecordEvents(), cause);
}

// Noon of the small record's last day.
inline records::Moment smallRecordToday() { return {msAt(date(2026, 3, 3), 12, 0), Japan}; }

}  // namespace handmade
