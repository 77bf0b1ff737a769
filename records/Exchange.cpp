// Writing and reading the exports. What an import reads is checked field by
// field before anything is written: a file from elsewhere is outside input.
#include "records/Exchange.h"

#include <limits>
#include <utility>

#include "drill/DrillEvents.h"
#include "records/Json.h"
#include "records/Times.h"

namespace records {
namespace {

using json::Value;

// Absent values become JSON null, the form that maybeInteger and the nullable fields accept back.
std::string optionalNumber(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

std::string optionalBool(const std::optional<bool>& value) {
  return value ? (*value ? "true" : "false") : "null";
}

// A problem's shown time carries only milliseconds, so it is written with the offset of its
// drill's start.
Moment problemMoment(const DrillRow& drill, std::int64_t ms) {
  return {ms, drill.started.offsetMinutes};
}

// --- Reading a line back, every field checked ---------------------------

struct Check {
  std::string& cause;

  // A member is accepted only with the asked type, or null when nullable; otherwise cause names it
  // and the result is null. Every check overwrites cause, so after several checks cause names the
  // last fault.
  const Value* field(const Value& object, std::string_view name, Value::Type type,
                     bool nullable = false) {
    const Value* value = object.member(name);
    if (value && (value->type == type || (nullable && value->type == Value::Type::Null)))
      return value;
    cause = "\"" + std::string(name) + "\" is missing or of the wrong type";
    return nullptr;
  }

  std::optional<std::int64_t> integer(const Value& object, std::string_view name,
                                      std::int64_t low, std::int64_t high) {
    const Value* value = field(object, name, Value::Type::Number);
    if (!value) return std::nullopt;
    std::int64_t n = 0;
    const std::string& t = value->text;
    // At most 18 characters keeps the value below 10^18, so n cannot overflow int64; only an
    // optional leading minus and digits pass, so 1.5 or 1e3 fail. Example: -42 runs the loop from
    // index 1, builds 42, then negates it.
    bool ok = !t.empty() && t.size() <= 18;
    for (std::size_t i = t[0] == '-' ? 1 : 0; ok && i < t.size(); ++i) {
      ok = t[i] >= '0' && t[i] <= '9';
      n = n * 10 + (t[i] - '0');
    }
    if (ok && t[0] == '-') n = -n;
    // A lone minus would otherwise read as 0.
    if (!ok || t == "-" || n < low || n > high) {
      cause = "\"" + std::string(name) + "\" is not a whole number from " +
              std::to_string(low) + " to " + std::to_string(high);
      return std::nullopt;
    }
    return n;
  }

  // A whole number or null; present is false on a fault.
  std::optional<std::int64_t> maybeInteger(const Value& object, std::string_view name,
                                           std::int64_t high, bool& ok) {
    const Value* value = field(object, name, Value::Type::Number, true);
    ok = value != nullptr;
    if (!ok || value->type == Value::Type::Null) return std::nullopt;
    // Looked up again through integer, which refuses negatives because the low bound is 0.
    auto n = integer(object, name, 0, high);
    ok = n.has_value();
    return n;
  }

  std::optional<Moment> time(const Value& object, std::string_view name) {
    const Value* value = field(object, name, Value::Type::String);
    if (!value) return std::nullopt;
    auto moment = parseIsoTime(value->text);
    if (!moment) cause = "\"" + std::string(name) + "\" is not a time like 2026-12-17T15:02:03.123+09:00";
    return moment;
  }

  std::optional<std::int64_t> seconds(const Value& value, std::string_view name) {
    // Passes the number's text as written to msFromSecondsText.
    auto ms = value.type == Value::Type::Number ? msFromSecondsText(value.text) : std::nullopt;
    if (!ms || *ms < 0) cause = "\"" + std::string(name) + "\" is not a number of seconds";
    return ms;
  }
};

// A kind from a later version is kept as it comes, if it looks like a name.
bool plausibleKind(const std::string& kind) {
  // One to 32 characters from lowercase ASCII letters, digits, underscore and hyphen: long_div-2
  // passes, while Long or an empty kind does not.
  if (kind.empty() || kind.size() > 32) return false;
  for (char c : kind)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

bool knownCell(std::string_view cell) {
  // Unlike kinds, cell names must be ones the drill knows.
  for (const auto& row : drill::AnswerCells)
    if (row.name == cell) return true;
  return false;
}

// Upper bound for place, operands, size and first_try read from a file.
constexpr std::int64_t MaxNumber = 1'000'000;

std::optional<ProblemRow> problemFrom(const Value& p, Check& check) {
  if (p.type != Value::Type::Object) return check.cause = "a problem is not an object", std::nullopt;
  ProblemRow row;
  // Place starts at 1; operands may be 0, the divisor included.
  const auto place = check.integer(p, "place", 1, MaxNumber);
  const auto dividend = check.integer(p, "dividend", 0, MaxNumber);
  const auto divisor = check.integer(p, "divisor", 0, MaxNumber);
  const auto quotient = check.integer(p, "quotient", 0, MaxNumber);
  const auto remainder = check.integer(p, "remainder", 0, MaxNumber);
  const auto shown = check.time(p, "shown");
  const Value* firstTry = check.field(p, "first_try", Value::Type::Bool, true);
  const Value* seconds = check.field(p, "seconds", Value::Type::Number, true);
  const Value* digits = check.field(p, "wrong_digits", Value::Type::Array);
  if (!place || !dividend || !divisor || !quotient || !remainder || !shown || !firstTry ||
      !seconds || !digits)
    return std::nullopt;
  row.place = static_cast<std::int32_t>(*place);
  row.dividend = static_cast<std::int32_t>(*dividend);
  row.divisor = static_cast<std::int32_t>(*divisor);
  row.quotient = static_cast<std::int32_t>(*quotient);
  row.remainder = static_cast<std::int32_t>(*remainder);
  row.shownMs = shown->ms;
  // first_try and seconds may be null, meaning unanswered; wrong_digits must be an array, possibly
  // empty.
  if (firstTry->type == Value::Type::Bool) row.firstTry = firstTry->boolean;
  if (seconds->type != Value::Type::Null) {
    row.answerMs = check.seconds(*seconds, "seconds");
    if (!row.answerMs) return std::nullopt;
  }
  // Each wrong digit needs a known cell, a digit from 0 to 9 and at in seconds; the digits keep
  // file order, which the import numbers as seq.
  for (const Value& d : digits->items) {
    if (d.type != Value::Type::Object) return check.cause = "a wrong digit is not an object", std::nullopt;
    const Value* cell = check.field(d, "cell", Value::Type::String);
    const auto digit = check.integer(d, "digit", 0, 9);
    const Value* at = check.field(d, "at", Value::Type::Number);
    if (!cell || !digit || !at) return std::nullopt;
    if (!knownCell(cell->text)) return check.cause = "unknown cell \"" + cell->text + "\"", std::nullopt;
    const auto atMs = check.seconds(*at, "at");
    if (!atMs) return std::nullopt;
    row.wrongDigits.push_back({cell->text, static_cast<std::int32_t>(*digit), *atMs});
  }
  return row;
}

// --- CSV ----------------------------------------------------------------

std::string csvField(std::string_view text) {
  // Quoted only when it holds a comma, quote, CR or LF, with each quote doubled: a"b becomes
  // "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string kindCaption(const std::string& kind) {
  const auto known = drill::kindNamed(kind);
  // A kind the drill does not know is shown by its raw name, as is a known one missing from
  // DrillKinds.
  if (!known) return kind;
  for (const auto& row : drill::DrillKinds)
    if (row.kind == *known) return std::string(row.caption);
  return kind;
}

// An id as text a spreadsheet keeps as it is: as a plain field,
// 2472394268006e67 would become 2.47E+79 and 0000000000000011 the number 11.
std::string csvId(std::int64_t id) { return csvField("=\"" + idText(id) + "\""); }

// Any cell other than quotient is captioned as the remainder; import admits only known cells.
std::string cellCaption(const std::string& cell) { return cell == "quotient" ? "商" : "あまり"; }

std::string yesNo(bool value) { return value ? "はい" : "いいえ"; }

// A spreadsheet shows nothing where JSON says null.
std::string cellNumber(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "";
}

}  // namespace

// One JSON object per line with a newline at the end, the form drillFromJsonLine reads back; the
// id goes out as idText's string, times as ISO text with offsets, and absent figures as null.
std::string jsonLine(const DrillRecord& record) {
  const DrillRow& d = record.drill;
  std::string line = "{\"id\":" + json::quoted(idText(d.id)) + ",\"kind\":" + json::quoted(d.kind) +
                     ",\"size\":" + std::to_string(d.size) +
                     ",\"started\":" + json::quoted(isoTime(d.started)) +
                     ",\"ended\":" + (d.ended ? json::quoted(isoTime(*d.ended)) : "null") +
                     ",\"finished\":" + (d.finished ? "true" : "false") +
                     ",\"first_try\":" + optionalNumber(d.firstTry) +
                     ",\"mistakes\":" + optionalNumber(d.mistakes) +
                     ",\"rate\":" + optionalNumber(d.rate) +
                     ",\"seconds\":" + optionalNumber(d.seconds) + ",\"problems\":[";
  bool firstProblem = true;
  for (const ProblemRow& p : record.problems) {
    // std::exchange returns the old flag and clears it, so a comma precedes every element but the
    // first.
    if (!std::exchange(firstProblem, false)) line += ',';
    line += "{\"place\":" + std::to_string(p.place) + ",\"dividend\":" + std::to_string(p.dividend) +
            ",\"divisor\":" + std::to_string(p.divisor) +
            ",\"quotient\":" + std::to_string(p.quotient) +
            ",\"remainder\":" + std::to_string(p.remainder) +
            ",\"shown\":" + json::quoted(isoTime(problemMoment(d, p.shownMs))) +
            ",\"wrong_digits\":[";
    bool firstDigit = true;
    for (const WrongDigitRow& w : p.wrongDigits) {
      if (!std::exchange(firstDigit, false)) line += ',';
      line += "{\"cell\":" + json::quoted(w.cell) + ",\"digit\":" + std::to_string(w.digit) +
              ",\"at\":" + secondsText(w.atMs) + "}";
    }
    // wrong_digits is written before first_try and seconds; the reader looks fields up by name, so
    // the order does not matter.
    line += "],\"first_try\":" + optionalBool(p.firstTry) +
            ",\"seconds\":" + (p.answerMs ? secondsText(*p.answerMs) : "null") + "}";
  }
  return line + "]}\n";
}

// Parses and checks one line into a record without touching the database; any fault gives nullopt
// with cause set.
std::optional<DrillRecord> drillFromJsonLine(std::string_view line, std::string& cause) {
  const auto value = json::parse(line, cause);
  if (!value) return std::nullopt;
  if (value->type != Value::Type::Object) return cause = "a line is not an object", std::nullopt;
  Check check{cause};
  DrillRecord record;
  DrillRow& d = record.drill;
  const Value* id = check.field(*value, "id", Value::Type::String);
  const Value* kind = check.field(*value, "kind", Value::Type::String);
  const auto size = check.integer(*value, "size", 1, MaxNumber);
  const auto started = check.time(*value, "started");
  const Value* ended = check.field(*value, "ended", Value::Type::String, true);
  const Value* finished = check.field(*value, "finished", Value::Type::Bool);
  const Value* problems = check.field(*value, "problems", Value::Type::Array);
  // Every required field has been checked before this test; ended may be null, which leaves
  // d.ended empty.
  if (!id || !kind || !size || !started || !ended || !finished || !problems) return std::nullopt;
  const auto parsedId = idFromText(id->text);
  // An id that does not parse, or parses to 0, is refused.
  if (!parsedId || *parsedId == 0) return cause = "\"id\" is not a drill id", std::nullopt;
  if (!plausibleKind(kind->text)) return cause = "\"kind\" is not a drill kind", std::nullopt;
  d.id = *parsedId;
  d.kind = kind->text;
  d.size = static_cast<std::int32_t>(*size);
  d.started = *started;
  if (ended->type == Value::Type::String) {
    // Read again through check.time to parse the string just seen.
    d.ended = check.time(*value, "ended");
    if (!d.ended) return std::nullopt;
  }
  d.finished = finished->boolean;
  bool ok = true;
  // Each later figure is read only while ok holds, so cause keeps the first fault; rate runs from
  // 0 to 100, while mistakes and seconds go up to the int32 maximum.
  d.firstTry = check.maybeInteger(*value, "first_try", MaxNumber, ok);
  if (ok) d.mistakes = check.maybeInteger(*value, "mistakes", std::numeric_limits<std::int32_t>::max(), ok);
  if (ok) d.rate = check.maybeInteger(*value, "rate", 100, ok);
  if (ok) d.seconds = check.maybeInteger(*value, "seconds", std::numeric_limits<std::int32_t>::max(), ok);
  if (!ok) return std::nullopt;
  for (const Value& p : problems->items) {
    auto row = problemFrom(p, check);
    if (!row) return std::nullopt;
    // Places must rise strictly: 1, 2, 2 is refused at the third, so no place repeats within a
    // drill.
    if (!record.problems.empty() && row->place <= record.problems.back().place)
      return cause = "problems are not in the order of their places", std::nullopt;
    record.problems.push_back(std::move(*row));
  }
  return record;
}

std::string csvHeading() {
  // Starts with the UTF-8 byte order mark; the 10 drill columns and 6 problem columns match what
  // csvRows writes, and each line ends in CR LF.
  return "\xEF\xBB\xBF"
         "ドリル,種類,問題数,開始,終了,最後まで,１回で正解した数,まちがった回数,１発正解の割合,"
         "時間(秒),番号,問題,答え,まちがえた数字,１回で正解,かかった秒数\r\n";
}

std::string csvRows(const DrillRecord& record) {
  const DrillRow& d = record.drill;
  const std::string drill =
      csvId(d.id) + ',' + csvField(kindCaption(d.kind)) + ',' + std::to_string(d.size) + ',' +
      isoTime(d.started) + ',' + (d.ended ? isoTime(*d.ended) : "") + ',' + yesNo(d.finished) +
      ',' + cellNumber(d.firstTry) + ',' + cellNumber(d.mistakes) + ',' +
      (d.rate ? std::to_string(*d.rate) + "%" : "") + ',' + cellNumber(d.seconds);
  // A drill with no problems still gets one line, its six problem fields empty.
  if (record.problems.empty()) return drill + ",,,,,,\r\n";
  std::string rows;
  // Every problem line repeats the drill's ten fields, so each line carries its drill.
  for (const ProblemRow& p : record.problems) {
    std::string wrong;
    for (const WrongDigitRow& w : p.wrongDigits)
      wrong += (wrong.empty() ? "" : " ") + cellCaption(w.cell) + std::to_string(w.digit) + "(" +
               secondsText(w.atMs) + "秒)";
    std::string answer = std::to_string(p.quotient);
    // A zero remainder is left out of the answer: 12 ÷ 4 shows 3, while 14 ÷ 4 shows 3 あまり 2.
    if (p.remainder != 0) answer += " あまり " + std::to_string(p.remainder);
    rows += drill + ',' + std::to_string(p.place) + ',' +
            std::to_string(p.dividend) + " ÷ " + std::to_string(p.divisor) + ',' + answer + ',' +
            wrong + ',' + (p.firstTry ? yesNo(*p.firstTry) : "") + ',' +
            (p.answerMs ? secondsText(*p.answerMs) : "") + "\r\n";
  }
  return rows;
}

// All inserts run in one transaction; any failure returns false and the Transaction destructor
// rolls everything back. The statements are declared after it, so they are finalized before that
// rollback.
bool importDrills(Database& db, const std::vector<DrillRecord>& drills, ImportCount& count,
                  std::string& cause, bool toServer) {
  Transaction transaction(db);
  if (!transaction.begin(cause)) return false;
  Statement addDrill = db.prepare(
      "INSERT OR IGNORE INTO drills (id, kind, size, started_ms, started_offset, ended_ms, "
      "ended_offset, finished, first_try, mistakes, rate, seconds) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      cause);
  Statement addProblem = db.prepare(
      "INSERT INTO problems (drill_id, place, dividend, divisor, quotient, remainder, shown_ms, "
      "first_try, answer_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
      cause);
  Statement addDigit = db.prepare(
      "INSERT INTO wrong_digits (drill_id, place, seq, cell, digit, at_ms) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      cause);
  // Outbox rows are written only when toServer is set; OR IGNORE lets a pair already queued pass.
  Statement queue = db.prepare("INSERT OR IGNORE INTO outbox (drill_id, place) VALUES (?1, ?2)", cause);
  if (!addDrill || !addProblem || !addDigit || !queue) return false;
  const auto queued = [&](std::int64_t drill, std::int64_t place) {
    return !toServer || queue.bind(1, drill).bind(2, place).run();
  };
  const auto failed = [&] {
    cause = db.lastError();
    return false;
  };
  // count is zeroed only once every statement is ready.
  count = {};
  for (const DrillRecord& record : drills) {
    const DrillRow& d = record.drill;
    addDrill.bind(1, d.id).bind(2, std::string_view(d.kind)).bind(3, std::int64_t{d.size});
    addDrill.bind(4, d.started.ms).bind(5, std::int64_t{d.started.offsetMinutes});
    // Without ended, parameters 6 and 7 stay NULL because the previous run cleared every binding;
    // the same holds for first_try below.
    if (d.ended) addDrill.bind(6, d.ended->ms).bind(7, std::int64_t{d.ended->offsetMinutes});
    addDrill.bind(8, std::int64_t{d.finished}).bind(9, d.firstTry).bind(10, d.mistakes);
    addDrill.bind(11, d.rate).bind(12, d.seconds);
    if (!addDrill.run()) return failed();
    // No row changed means OR IGNORE met an id already stored: the drill counts as present and its
    // problems are skipped, never merged.
    if (db.changes() == 0) {
      ++count.present;
      continue;
    }
    ++count.added;
    // Place 0 queues the drill's own row when the drill has ended; each problem is queued by its
    // place.
    if (d.ended && !queued(d.id, 0)) return failed();
    for (const ProblemRow& p : record.problems) {
      if (!queued(d.id, p.place)) return failed();
      addProblem.bind(1, d.id).bind(2, std::int64_t{p.place}).bind(3, std::int64_t{p.dividend});
      addProblem.bind(4, std::int64_t{p.divisor}).bind(5, std::int64_t{p.quotient});
      addProblem.bind(6, std::int64_t{p.remainder}).bind(7, p.shownMs);
      if (p.firstTry) addProblem.bind(8, std::int64_t{*p.firstTry});
      addProblem.bind(9, p.answerMs);
      if (!addProblem.run()) return failed();
      // seq numbers the wrong digits from 1 in file order, the order in which drillProblems reads
      // them back within a place.
      std::int64_t seq = 0;
      for (const WrongDigitRow& w : p.wrongDigits) {
        addDigit.bind(1, d.id).bind(2, std::int64_t{p.place}).bind(3, ++seq);
        addDigit.bind(4, std::string_view(w.cell)).bind(5, std::int64_t{w.digit}).bind(6, w.atMs);
        if (!addDigit.run()) return failed();
      }
    }
  }
  // On a failed commit the transaction stays open and is rolled back on return.
  return transaction.commit(cause);
}

}  // namespace records
