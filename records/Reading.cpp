// The queries behind the command and the exports.
#include "records/Reading.h"

#include <cinttypes>
#include <cstdio>

namespace records {
namespace {

// The column order is the order of the indexes drillRow reads. The trailing space lets a WHERE or
// ORDER BY clause be appended directly.
constexpr const char* DrillColumns =
    "SELECT id, kind, size, started_ms, started_offset, ended_ms, ended_offset, finished, "
    "first_try, mistakes, rate, seconds FROM drills ";

DrillRow drillRow(const Statement& s) {
  DrillRow row;
  row.id = s.integer(0);
  row.kind = s.text(1);
  row.size = static_cast<std::int32_t>(s.integer(2));
  row.started = {s.integer(3), static_cast<std::int32_t>(s.integer(4))};
  // When the end time is present but its offset is null, the offset is taken as 0.
  if (auto ended = s.optionalInteger(5))
    row.ended = Moment{*ended, static_cast<std::int32_t>(s.optionalInteger(6).value_or(0))};
  row.finished = s.integer(7) != 0;
  row.firstTry = s.optionalInteger(8);
  row.mistakes = s.optionalInteger(9);
  row.rate = s.optionalInteger(10);
  row.seconds = s.optionalInteger(11);
  return row;
}

// Every row of a drill query; none (and the cause) when it fails.
std::optional<std::vector<DrillRow>> drillRows(Statement& s, Database& db, std::string& cause) {
  // A failed prepare has already written its cause.
  if (!s) return std::nullopt;
  std::vector<DrillRow> rows;
  while (s.step()) rows.push_back(drillRow(s));
  // step() returns false both at the end of the rows and on an error. done() tells the two apart,
  // so a partly read list is never returned as complete.
  if (!s.done()) {
    cause = db.lastError();
    return std::nullopt;
  }
  return rows;
}

// Problems and wrong digits of one drill, with statements prepared once.
class ProblemReader {
 public:
  // The statements are prepared once and rebound for each drill. If either prepare fails, read()
  // returns false at once.
  explicit ProblemReader(Database& db, std::string& cause)
      : problems_(db.prepare("SELECT place, dividend, divisor, quotient, remainder, shown_ms, "
                             "first_try, answer_ms FROM problems WHERE drill_id = ?1 "
                             "ORDER BY place",
                             cause)),
        digits_(db.prepare("SELECT place, cell, digit, at_ms FROM wrong_digits "
                           "WHERE drill_id = ?1 ORDER BY place, seq",
                           cause)) {}

  bool read(std::int64_t drill, std::vector<ProblemRow>& out, Database& db, std::string& cause) {
    if (!problems_ || !digits_) return false;
    out.clear();
    problems_.bind(1, drill);
    while (problems_.step()) {
      ProblemRow p;
      p.place = static_cast<std::int32_t>(problems_.integer(0));
      p.dividend = static_cast<std::int32_t>(problems_.integer(1));
      p.divisor = static_cast<std::int32_t>(problems_.integer(2));
      p.quotient = static_cast<std::int32_t>(problems_.integer(3));
      p.remainder = static_cast<std::int32_t>(problems_.integer(4));
      p.shownMs = problems_.integer(5);
      if (auto firstTry = problems_.optionalInteger(6)) p.firstTry = *firstTry != 0;
      p.answerMs = problems_.optionalInteger(7);
      out.push_back(std::move(p));
    }
    const bool problemsRead = problems_.done();
    // The reset lets the statement be bound and stepped again for the next drill.
    problems_.reset();
    if (!problemsRead) return fail(db, cause);

    digits_.bind(1, drill);
    // Both queries are ordered by place, so one forward index merges them. With problems at places
    // 1, 2 and 4, a digit at place 3 stops the index at place 4, does not match, and is skipped.
    std::size_t at = 0;
    while (digits_.step()) {
      const auto place = static_cast<std::int32_t>(digits_.integer(0));
      while (at < out.size() && out[at].place < place) ++at;
      if (at == out.size() || out[at].place != place) continue;
      out[at].wrongDigits.push_back(
          {digits_.text(1), static_cast<std::int32_t>(digits_.integer(2)), digits_.integer(3)});
    }
    const bool digitsRead = digits_.done();
    digits_.reset();
    // If the digits cannot be read, fail stores the cause and read returns false.
    return digitsRead || fail(db, cause);
  }

 private:
  static bool fail(Database& db, std::string& cause) {
    cause = db.lastError();
    return false;
  }
  Statement problems_;
  Statement digits_;
};

}  // namespace

std::string idText(std::int64_t id) {
  char text[20];
  // The id is cast to unsigned so that negative ids print as 16 lowercase, zero-padded digits. The
  // buffer holds those 16 digits and the terminator.
  std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<std::uint64_t>(id));
  return text;
}

std::optional<std::int64_t> idFromText(const std::string& text) {
  // The text may have 1 to 16 hex digits in either case. Shorter text reads as if padded with
  // leading zeros, and 16 digits cannot overflow 64 bits.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  // All 64 bits: the file keeps an id from 8000000000000000 up as a negative
  // number, and idText gives the same digits back.
  return static_cast<std::int64_t>(value);
}

std::optional<std::vector<DrillRow>> listDrills(Database& db, std::string& cause) {
  Statement s = db.prepare(std::string(DrillColumns) + "ORDER BY started_ms DESC, id DESC", cause);
  return drillRows(s, db, cause);
}

// The day bounds are local seconds. A drill with an offset of +540 minutes counts at started_ms /
// 1000 + 32400.
std::optional<std::vector<DrillRow>> listDrills(Database& db, std::int64_t fromDay,
                                                std::int64_t toDay, int limit, std::string& cause) {
  // The start time's index finds them within a day either side (no offset
  // is a day); the offset then decides.
  Statement s = db.prepare(
      std::string(DrillColumns) +
          "WHERE started_ms >= (?1 - 86400) * 1000 AND started_ms < (?2 + 86400) * 1000 "
          "AND started_ms / 1000 + started_offset * 60 >= ?1 "
          "AND started_ms / 1000 + started_offset * 60 < ?2 "
          "ORDER BY started_ms DESC, id DESC LIMIT ?3",
      cause);
  if (!s) return std::nullopt;
  s.bind(1, fromDay).bind(2, toDay).bind(3, std::int64_t{limit});
  return drillRows(s, db, cause);
}

std::optional<std::vector<std::int64_t>> drillsStartingWith(Database& db, const std::string& prefix,
                                                            std::string& cause) {
  // printf('%016x', id) writes the same form as idText. SQLite's LIKE ignores ASCII case by
  // default, so an uppercase prefix also matches. Matches are listed oldest first.
  Statement s = db.prepare(
      "SELECT id FROM drills WHERE printf('%016x', id) LIKE ?1 || '%' ORDER BY started_ms", cause);
  if (!s) return std::nullopt;
  s.bind(1, std::string_view(prefix));
  std::vector<std::int64_t> ids;
  while (s.step()) ids.push_back(s.integer(0));
  if (!s.done()) {
    cause = db.lastError();
    return std::nullopt;
  }
  return ids;
}

std::optional<DrillRecord> readDrill(Database& db, std::int64_t id, std::string& cause) {
  Statement s = db.prepare(std::string(DrillColumns) + "WHERE id = ?1", cause);
  if (!s) return std::nullopt;
  s.bind(1, id);
  // If step() finds no row and the query is done, the id simply does not exist, and the cause
  // names it. Any other failure reports the database error.
  if (!s.step()) {
    cause = s.done() ? "no drill " + idText(id) : db.lastError();
    return std::nullopt;
  }
  DrillRecord record{drillRow(s), {}};
  ProblemReader problems(db, cause);
  if (!problems.read(id, record.problems, db, cause)) return std::nullopt;
  return record;
}

bool forEachDrill(Database& db, const std::function<bool(const DrillRecord&)>& each,
                  std::string& cause) {
  // Both statements are prepared before either is checked. A failed drill query returns false with
  // the cause left by its prepare.
  Statement s = db.prepare(std::string(DrillColumns) + "ORDER BY started_ms, id", cause);
  ProblemReader problems(db, cause);
  if (!s) return false;
  // The record is reused for each row. read() clears its problems before filling them again.
  DrillRecord record;
  while (s.step()) {
    record.drill = drillRow(s);
    if (!problems.read(record.drill.id, record.problems, db, cause)) return false;
    // A false from each ends the walk early but still counts as success.
    if (!each(record)) return true;
  }
  if (!s.done()) cause = db.lastError();
  return s.done();
}

}  // namespace records
