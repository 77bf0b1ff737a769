// A record of a few days of drills whose mistake notebook is known by hand,
// in a temporary folder standing in for the pupil's data folder.
//
// On the morning of 2026-12-04 (Japan) the notebook holds, due first:
//   7 ÷ 2  missed 12-01, not asked since                 step 0, due 12-02
//   6 ÷ 2  missed 12-01, right 12-02 (and 12-03, early)   step 1, due 12-04
//   9 ÷ 3  missed 12-03                                   step 0, due 12-04
//   60 ÷ 9 missed 12-03 in the hard drill                 step 0, due 12-04
//   8 ÷ 4  missed 12-04 at 07:00                          step 0, due 12-05
// and 5 ÷ 1, missed 11-01 and right 11-02, 11-04, 11-08 and 11-16, has left.
#pragma once

#include <string>
#include <vector>

#include "records/RecordFile.h"
#include "tests/records/HandMadeRecord.h"

namespace notebooktest {

using handmade::date;
using handmade::Japan;
using handmade::msAt;

inline bool writeNotebookRecord(records::Database& db, std::string& cause) {
  std::vector<records::Event> events;
  std::int64_t id = 100;
  auto drill = [&](const char* kind, records::Day day, int hour,
                   std::vector<handmade::Problem> problems) {
    const std::int64_t start = msAt(day, hour, 0);
    handmade::drill(events, ++id, kind, start, Japan, std::move(problems),
                    records::Results{0, 0, 0, 60}, start + 600'000);
  };
  drill("even", date(2026, 11, 1), 16, {{5, 1, 1}});
  for (unsigned day : {2u, 4u, 8u, 16u}) drill("even", date(2026, 11, day), 16, {{5, 1, 0}});
  drill("even", date(2026, 12, 1), 16, {{6, 2, 1}, {8, 2, 0}});
  drill("remainder", date(2026, 12, 1), 17, {{7, 2, 2}});
  drill("even", date(2026, 12, 2), 16, {{6, 2, 0}});
  drill("even", date(2026, 12, 3), 16, {{9, 3, 1}, {6, 2, 0}});  // 6 ÷ 2 before it is due
  drill("hard", date(2026, 12, 3), 17, {{60, 9, 1}});
  drill("even", date(2026, 12, 4), 7, {{8, 4, 1}});
  records::RecordWriter writer(db);
  return writer.write(events, cause);
}

// 2026-12-04 09:00 in Japan.
inline records::Moment notebookToday() { return {msAt(date(2026, 12, 4), 9, 0), Japan}; }

// The record file, written once, in a folder removed with the fixture.
class NotebookRecordFile {
 public:
  NotebookRecordFile() {
    records::OpenedFile opened = records::openRecordFile(file(), 1000, {0, Japan});
    std::string cause;
    written_ = opened.db && writeNotebookRecord(*opened.db, cause);
    cause_ = opened.db ? cause : opened.cause;
  }
  std::string file() const { return folder_.path() + "/records.sqlite3"; }
  std::string folder() const { return folder_.path(); }
  bool written() const { return written_; }
  const std::string& cause() const { return cause_; }

 private:
  handmade::TempFolder folder_;
  bool written_ = false;
  std::string cause_;
};

}  // namespace notebooktest
