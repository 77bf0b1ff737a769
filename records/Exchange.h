// The record's two export forms and the way back in.
//
// JSON Lines, one drill a line, a stable format:
//   {"id":"1f0c…","kind":"even","size":10,"started":"2026-12-17T15:02:03.123+09:00",
//    "ended":…|null,"finished":true,"first_try":9,"mistakes":1,"rate":90,"seconds":42,
//    "problems":[{"place":1,"dividend":56,"divisor":7,"quotient":8,"remainder":0,
//                 "shown":"…","wrong_digits":[{"cell":"quotient","digit":7,"at":1.204}],
//                 "first_try":false,"seconds":3.456}]}
// CSV (UTF-8 with a byte-order mark, for spreadsheets): one row a problem,
// with Japanese headings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/Database.h"
#include "records/Reading.h"

namespace records {

std::string jsonLine(const DrillRecord& record);
std::optional<DrillRecord> drillFromJsonLine(std::string_view line, std::string& cause);

std::string csvHeading();  // the byte-order mark and the heading row
std::string csvRows(const DrillRecord& record);

struct ImportCount {
  std::int64_t added = 0;
  std::int64_t present = 0;  // already in the record, left as they are
};

// Adds the drills the record does not hold yet, all in one transaction;
// with toServer, also into the outbox for the school server (those ended,
// and every problem).
bool importDrills(Database& db, const std::vector<DrillRecord>& drills, ImportCount& count,
                  std::string& cause, bool toServer = false);

}  // namespace records
