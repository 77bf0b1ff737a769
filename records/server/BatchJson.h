// A batch of the outbox's rows as JSON, the way the browser sends it to the
// school's web server, and back: the drills, problems and wrong digits with
// the server's own column names. Ids go as decimal strings (a browser's
// numbers lose precision past 2^53). Reading is strict, since the text comes
// from outside: every field there, of its type, nothing unknown, every
// number whole and within its column; the rows' bounds, the ones the
// server's CHECK constraints hold, are a step of their own (checkBatch).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/server/Connection.h"

namespace records::server {

struct DrillRow {
  std::int64_t id = 0;
  std::string kind;  // "even", "remainder" or "hard"
  std::int64_t size = 0;
  std::int64_t startedMs = 0;
  std::int64_t startedOffset = 0;  // minutes east of UTC
  std::optional<std::int64_t> endedMs;
  std::optional<std::int64_t> endedOffset;
  bool finished = false;
  std::optional<std::int64_t> firstTry;
  std::optional<std::int64_t> mistakes;
  std::optional<std::int64_t> rate;
  std::optional<std::int64_t> seconds;
  bool operator==(const DrillRow&) const = default;
};

struct ProblemRow {
  std::int64_t drillId = 0;
  std::int64_t place = 0;
  std::int64_t dividend = 0;
  std::int64_t divisor = 0;
  std::int64_t quotient = 0;
  std::int64_t remainder = 0;
  std::int64_t shownMs = 0;
  std::optional<bool> firstTry;
  std::optional<std::int64_t> answerMs;  // from shown to the right answer
  bool operator==(const ProblemRow&) const = default;
};

struct WrongDigitRow {
  std::int64_t drillId = 0;
  std::int64_t place = 0;
  std::int64_t seq = 0;
  std::string cell;  // "quotient" or "remainder"
  std::int64_t digit = 0;
  std::int64_t atMs = 0;  // from the problem's showing
  bool operator==(const WrongDigitRow&) const = default;
};

struct BatchRows {
  std::vector<DrillRow> drills;
  std::vector<ProblemRow> problems;
  std::vector<WrongDigitRow> wrongDigits;
  std::int64_t count() const;
  bool operator==(const BatchRows&) const = default;
};

std::string encodeBatch(const BatchRows& rows);

// The rows of a batch's text; nullopt with the field at fault in cause
// ("problems[2].divisor: not a whole number").
std::optional<BatchRows> decodeBatch(std::string_view json, std::string& cause);

// The first row no drill of the program could have made, named as
// decodeBatch names fields ("drills[0].kind: …"); nullopt when every row is
// one the server's checks take.
std::optional<std::string> checkBatch(const BatchRows& rows);

// The server's statements, prepared once a connection under these names:
// drills, problems, wrong digits, each column of the rows as one array
// parameter unnested by the server, so the server's per-statement work (the
// class page's fact counts) is done once a batch, not once a row.
struct ServerInsert {
  const char* name;
  const char* sql;
};
extern const ServerInsert ServerInserts[3];

// The inserts for the rows, one a table that has rows, drills first (a
// problem whose drill is there is counted at once); without BEGIN and
// COMMIT.
std::vector<Step> insertSteps(const BatchRows& rows);

}  // namespace records::server
