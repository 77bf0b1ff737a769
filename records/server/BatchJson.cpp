/*
 * Moves batches of drill, problem and wrong-digit rows between JSON and the server's inserts.
 * encodeBatch writes the three tables as arrays of objects with fixed field names. decodeBatch
 * parses such text strictly, refusing unknown tables and fields, missing fields, and numbers of
 * the wrong kind or beyond 32 or 64 bits. checkBatch then applies domain bounds and cross-field
 * rules row by row, and insertSteps turns each non-empty table into one step whose values are
 * PostgreSQL array literals, one per column, for the unnest statements of ServerInserts.
 */
#include "records/server/BatchJson.h"

#include <charconv>
#include <limits>
#include <set>

#include "records/Json.h"

namespace records::server {

// Each statement unnests one array parameter per column, $1 onward, in the order of the member
// pointers insertSteps passes for that table; ON CONFLICT DO NOTHING lets a row already held be
// sent again without effect.
const ServerInsert ServerInserts[3] = {
    {"drimo_drills",
     "INSERT INTO drimo.drills (id, kind, size, started_ms, started_offset, ended_ms, "
     "ended_offset, finished, first_try, mistakes, rate, seconds) "
     "SELECT * FROM unnest($1::bigint[], $2::text[], $3::int[], $4::bigint[], $5::int[], "
     "$6::bigint[], $7::int[], $8::boolean[], $9::int[], $10::int[], $11::int[], $12::int[]) "
     "ON CONFLICT DO NOTHING"},
    {"drimo_problems",
     "INSERT INTO drimo.problems (drill_id, place, dividend, divisor, quotient, remainder, "
     "shown_ms, first_try, answer_ms) "
     "SELECT * FROM unnest($1::bigint[], $2::int[], $3::int[], $4::int[], $5::int[], $6::int[], "
     "$7::bigint[], $8::boolean[], $9::bigint[]) ON CONFLICT DO NOTHING"},
    {"drimo_wrong_digits",
     "INSERT INTO drimo.wrong_digits (drill_id, place, seq, cell, digit, at_ms) "
     "SELECT * FROM unnest($1::bigint[], $2::int[], $3::int[], $4::text[], $5::int[], "
     "$6::bigint[]) ON CONFLICT DO NOTHING"},
};

std::int64_t BatchRows::count() const {
  return static_cast<std::int64_t>(drills.size() + problems.size() + wrongDigits.size());
}

namespace {

using json::Value;

// ---- writing ---------------------------------------------------------------

class Object {
 public:
  // Opens the brace at construction and closes it in the destructor, so an Object must leave scope
  // before anything after it is written.
  explicit Object(std::string& out) : out_(out) { out_ += '{'; }
  ~Object() { out_ += '}'; }
  Object& number(const char* name, std::int64_t value) {
    return field(name, std::to_string(value));
  }
  Object& id(const char* name, std::int64_t value) {
    // An id goes out as a quoted decimal, the only form Fields::id reads back; in a JSON string
    // all 64 bits survive readers that hold numbers as doubles.
    return field(name, '"' + std::to_string(value) + '"');
  }
  Object& number(const char* name, const std::optional<std::int64_t>& value) {
    return field(name, value ? std::to_string(*value) : "null");
  }
  Object& boolean(const char* name, bool value) { return field(name, value ? "true" : "false"); }
  Object& boolean(const char* name, const std::optional<bool>& value) {
    return field(name, value ? (*value ? "true" : "false") : "null");
  }
  Object& text(const char* name, const std::string& value) {
    return field(name, json::quoted(value));
  }

 private:
  Object& field(const char* name, const std::string& value) {
    // first_ puts a comma before every field but the first: {"a":1,"b":2}.
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
    out_ += value;
    return *this;
  }
  std::string& out_;
  bool first_ = true;
};

template <typename Row, typename Write>
void writeArray(std::string& out, const char* name, const std::vector<Row>& rows, Write write) {
  out += '"';
  out += name;
  out += "\":[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ',';
    // Scoped to one iteration, so each object's closing brace is written before the next comma.
    Object object(out);
    write(object, rows[i]);
  }
  out += ']';
}

// ---- reading ---------------------------------------------------------------

constexpr std::int64_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();

// One object's fields, each taken once; what is left at the end is unknown.
class Fields {
 public:
  // cause is a reference, filled with the first fault only, in the form where.name: what.
  Fields(const Value& object, std::string where, std::string& cause)
      : object_(object), where_(std::move(where)), cause_(cause) {}

  bool ok() const { return ok_; }

  // A whole number within [low, high]; null allowed only into an optional.
  void number(const char* name, std::int64_t& into, std::int64_t low = IntMin,
              std::int64_t high = IntMax) {
    std::optional<std::int64_t> value;
    // into stays as it was when the field is missing, wrong or out of range; ok() tells the
    // caller.
    if (numberOrNull(name, value, low, high, false)) into = *value;
  }
  void number(const char* name, std::optional<std::int64_t>& into, std::int64_t low = IntMin,
              std::int64_t high = IntMax) {
    numberOrNull(name, into, low, high, true);
  }
  void big(const char* name, std::int64_t& into) {
    number(name, into, std::numeric_limits<std::int64_t>::min(),
           std::numeric_limits<std::int64_t>::max());
  }
  void big(const char* name, std::optional<std::int64_t>& into) {
    number(name, into, std::numeric_limits<std::int64_t>::min(),
           std::numeric_limits<std::int64_t>::max());
  }
  // A 64-bit id as a decimal string.
  void id(const char* name, std::int64_t& into) {
    const Value* value = take(name);
    if (!value) return;
    if (value->type != Value::Type::String || !whole(value->text, into))
      fail(name, "not an id (a whole number in a string)");
  }
  void text(const char* name, std::string& into) {
    const Value* value = take(name);
    if (!value) return;
    if (value->type != Value::Type::String) return fail(name, "not a string");
    into = value->text;
  }
  void boolean(const char* name, bool& into) {
    const Value* value = take(name);
    if (!value) return;
    if (value->type != Value::Type::Bool) return fail(name, "not true or false");
    into = value->boolean;
  }
  void boolean(const char* name, std::optional<bool>& into) {
    const Value* value = take(name);
    // A null leaves into untouched, so it keeps whatever the row held before.
    if (!value || value->type == Value::Type::Null) return;
    if (value->type != Value::Type::Bool) return fail(name, "not true, false or null");
    into = value->boolean;
  }

  // Every field of the object was read.
  void end() {
    // After an earlier fault that fault stands; otherwise any member no take() marked, such as an
    // added "note", fails the row.
    if (!ok_) return;
    for (const auto& [name, value] : object_.members)
      if (!taken_.count(name)) return fail(name.c_str(), "not a field of this row");
  }

 private:
  static bool whole(const std::string& text, std::int64_t& into) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, into);
    // from_chars must use every character: "12" passes, "1.5" and "1e3" stop early and fail, and a
    // value beyond int64 reports an error.
    return error == std::errc() && stop == end && !text.empty();
  }

  const Value* take(const char* name) {
    // Once a fault is recorded, every later field reads as absent without a new fault, so the
    // reader's remaining calls do nothing.
    if (!ok_) return nullptr;
    const Value* value = object_.member(name);
    if (!value) {
      fail(name, "missing");
      return nullptr;
    }
    taken_.insert(name);
    return value;
  }

  bool numberOrNull(const char* name, std::optional<std::int64_t>& into, std::int64_t low,
                    std::int64_t high, bool nullable) {
    const Value* value = take(name);
    if (!value) return false;
    // Returns false so nothing is copied; the non-optional number passes nullable false, so a null
    // there falls through and fails as not a whole number.
    if (value->type == Value::Type::Null && nullable) return into.reset(), false;
    std::int64_t number = 0;
    if (value->type != Value::Type::Number || !whole(value->text, number)) {
      fail(name, "not a whole number");
      return false;
    }
    // The default bounds are int32's, so 3000000000 for size is out of range, while big() accepts
    // any int64.
    if (number < low || number > high) {
      fail(name, "out of range");
      return false;
    }
    into = number;
    return true;
  }

  void fail(const char* name, const char* what) {
    if (!ok_) return;
    ok_ = false;
    cause_ = where_ + '.' + name + ": " + what;
  }

  const Value& object_;
  std::string where_;
  std::string& cause_;
  std::set<std::string, std::less<>> taken_;
  bool ok_ = true;
};

template <typename Row, typename Read>
bool readArray(const Value& document, const char* name, std::vector<Row>& rows,
               std::string& cause, Read read) {
  const Value* array = document.member(name);
  // A missing table reads as no rows; a present one must be an array of objects.
  if (!array) return rows.clear(), true;  // a table without rows may be left out
  if (array->type != Value::Type::Array) {
    cause = std::string(name) + ": not an array";
    return false;
  }
  rows.resize(array->items.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Value& item = array->items[i];
    // The path prefixes every fault of this item, giving causes such as problems[3].divisor: out
    // of range.
    const std::string where = std::string(name) + '[' + std::to_string(i) + ']';
    if (item.type != Value::Type::Object) {
      cause = where + ": not an object";
      return false;
    }
    Fields fields(item, where, cause);
    read(fields, rows[i]);
    fields.end();
    // Stops at the first failing item; decodeBatch then returns nullopt and the partly filled rows
    // are discarded.
    if (!fields.ok()) return false;
  }
  return true;
}

// ---- the server's arrays ----------------------------------------------------

// One column of rows as a PostgreSQL array literal.
class Column {
 public:
  void add(std::int64_t value) { next(std::to_string(value)); }
  void add(const std::optional<std::int64_t>& value) {
    next(value ? std::to_string(*value) : "NULL");
  }
  void add(bool value) { next(value ? "t" : "f"); }
  void add(const std::optional<bool>& value) { next(value ? (*value ? "t" : "f") : "NULL"); }
  // Quoted, so that no text is taken for NULL; " and \ escaped.
  void add(const std::string& value) {
    // The text a"b becomes "a\"b"; quoting also keeps the text NULL from being read as a null
    // element.
    std::string quoted = "\"";
    for (const char c : value) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    next(quoted + '"');
  }
  std::string literal() const { return text_ + '}'; }

 private:
  void next(const std::string& element) {
    // text_ holds only "{" until the first element, so a size above 1 means a comma is due: adding
    // 1, nothing and 3 yields {1,NULL,3}.
    text_ += text_.size() > 1 ? "," : "";
    text_ += element;
  }
  std::string text_ = "{";
};

template <typename Row, typename... Members>
void appendInsert(std::vector<Step>& steps, int which, const std::vector<Row>& rows,
                  Members... members) {
  // An empty table adds no step, so a batch yields zero to three steps.
  if (rows.empty()) return;
  Step step{ServerInserts[which].name, {}, {}};
  (
      [&] {
        Column column;
        for (const Row& row : rows) column.add(row.*members);
        step.values.emplace_back(column.literal());
      }(),
      ...);
  steps.push_back(std::move(step));
}

// ---- the rows' bounds ------------------------------------------------------

// From 2000-01-01 to 2100-01-01 UTC; an offset within ±18 hours; a span
// (a drill, an answer after its problem) at most a leap year long.
constexpr std::int64_t EarliestMs = 946684800000;
constexpr std::int64_t LatestMs = 4102444800000;
// 366 days of milliseconds: 366 × 86,400,000.
constexpr std::int64_t LongestMs = 31622400000;
// 18 hours in minutes, the unit of the offsets.
constexpr std::int64_t MostOffset = 1080;

bool within(std::int64_t value, std::int64_t low, std::int64_t high) {
  return value >= low && value <= high;
}
bool within(const std::optional<std::int64_t>& value, std::int64_t low, std::int64_t high) {
  // An absent optional is within any bounds; whether a value must be present is checked apart.
  return !value || within(*value, low, high);
}

std::optional<std::string> drillFault(const DrillRow& d) {
  // Checks run in this order and the first failing one is reported, so a row with several faults
  // shows only one.
  if (d.id <= 0) return "id: not above 0";
  if (d.kind != "even" && d.kind != "remainder" && d.kind != "hard")
    return "kind: not even, remainder or hard";
  if (!within(d.size, 1, 100)) return "size: not 1 to 100";
  if (!within(d.startedMs, EarliestMs, LatestMs)) return "started_ms: not from 2000 to 2100";
  if (!within(d.startedOffset, -MostOffset, MostOffset))
    return "started_offset: not within 18 hours";
  if (d.endedMs.has_value() != d.endedOffset.has_value())
    return "ended_ms: given without ended_offset, or the other way round";
  // The end is bounded by this row's own start: from started_ms through started_ms + LongestMs.
  if (d.endedMs && !within(*d.endedMs, d.startedMs, d.startedMs + LongestMs))
    return "ended_ms: before the start or over a year after it";
  if (!within(d.endedOffset, -MostOffset, MostOffset)) return "ended_offset: not within 18 hours";
  // first_try is at most the drill's size, already bounded to 1 to 100 above.
  if (!within(d.firstTry, 0, d.size)) return "first_try: not 0 to the drill's size";
  if (!within(d.mistakes, 0, 1000000)) return "mistakes: not 0 to 1000000";
  if (!within(d.rate, 0, 100)) return "rate: not 0 to 100";
  if (!within(d.seconds, 0, LongestMs / 1000)) return "seconds: not 0 to a year";
  // A finished drill needs both an end and a first_try count; an unfinished one may have either or
  // neither.
  if (d.finished && (!d.endedMs || !d.firstTry)) return "finished: without its end or results";
  return std::nullopt;
}

std::optional<std::string> problemFault(const ProblemRow& p) {
  if (p.drillId <= 0) return "drill_id: not above 0";
  if (!within(p.place, 1, 100)) return "place: not 1 to 100";
  if (!within(p.divisor, 1, 9)) return "divisor: not 1 to 9";
  if (!within(p.quotient, 0, 9)) return "quotient: not 0 to 9";
  // The bound follows the divisor: with divisor 7, remainder 0 to 6.
  if (!within(p.remainder, 0, p.divisor - 1)) return "remainder: not below the divisor";
  // Example: divisor 7, quotient 8 and remainder 3 require dividend 59.
  if (p.dividend != p.divisor * p.quotient + p.remainder)
    return "dividend: not divisor × quotient + remainder";
  if (!within(p.shownMs, EarliestMs, LatestMs)) return "shown_ms: not from 2000 to 2100";
  // answer_ms is checked as a span of at most a year, not as a date.
  if (!within(p.answerMs, 0, LongestMs)) return "answer_ms: not 0 to a year";
  return std::nullopt;
}

std::optional<std::string> wrongDigitFault(const WrongDigitRow& w) {
  if (w.drillId <= 0) return "drill_id: not above 0";
  if (!within(w.place, 1, 100)) return "place: not 1 to 100";
  if (!within(w.seq, 1, 1000000)) return "seq: not 1 to 1000000";
  if (w.cell != "quotient" && w.cell != "remainder") return "cell: not quotient or remainder";
  if (!within(w.digit, 0, 9)) return "digit: not 0 to 9";
  // at_ms likewise is a span of at most a year, not a date.
  if (!within(w.atMs, 0, LongestMs)) return "at_ms: not 0 to a year";
  return std::nullopt;
}

template <typename Row, typename Fault>
std::optional<std::string> firstFault(const char* name, const std::vector<Row>& rows,
                                      Fault fault) {
  // Returns the path of the first faulty row, as problems[2].divisor: not 1 to 9.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto what = fault(rows[i]))
      return std::string(name) + '[' + std::to_string(i) + "]." + *what;
  return std::nullopt;
}

}  // namespace

std::string encodeBatch(const BatchRows& rows) {
  // All three arrays are always written, empty ones as []:
  // {"drills":[],"problems":[],"wrong_digits":[]} for no rows.
  std::string out = "{";
  writeArray(out, "drills", rows.drills, [](Object& o, const DrillRow& d) {
    o.id("id", d.id)
        .text("kind", d.kind)
        .number("size", d.size)
        .number("started_ms", d.startedMs)
        .number("started_offset", d.startedOffset)
        .number("ended_ms", d.endedMs)
        .number("ended_offset", d.endedOffset)
        .boolean("finished", d.finished)
        .number("first_try", d.firstTry)
        .number("mistakes", d.mistakes)
        .number("rate", d.rate)
        .number("seconds", d.seconds);
  });
  out += ',';
  writeArray(out, "problems", rows.problems, [](Object& o, const ProblemRow& p) {
    o.id("drill_id", p.drillId)
        .number("place", p.place)
        .number("dividend", p.dividend)
        .number("divisor", p.divisor)
        .number("quotient", p.quotient)
        .number("remainder", p.remainder)
        .number("shown_ms", p.shownMs)
        .boolean("first_try", p.firstTry)
        .number("answer_ms", p.answerMs);
  });
  out += ',';
  writeArray(out, "wrong_digits", rows.wrongDigits, [](Object& o, const WrongDigitRow& w) {
    o.id("drill_id", w.drillId)
        .number("place", w.place)
        .number("seq", w.seq)
        .text("cell", w.cell)
        .number("digit", w.digit)
        .number("at_ms", w.atMs);
  });
  return out + '}';
}

std::optional<BatchRows> decodeBatch(std::string_view text, std::string& cause) {
  const std::optional<Value> document = json::parse(text, cause);
  if (!document) return std::nullopt;
  if (document->type != Value::Type::Object) {
    cause = "the batch is not an object";
    return std::nullopt;
  }
  // Any top-level name but the three tables fails before a row is read.
  for (const auto& [name, value] : document->members)
    if (name != "drills" && name != "problems" && name != "wrong_digits") {
      cause = name + ": not a table of the batch";
      return std::nullopt;
    }
  BatchRows rows;
  // Tables are read in this order, and the first failure ends the reading with its cause left in
  // cause.
  const bool read =
      readArray(*document, "drills", rows.drills, cause,
                [](Fields& f, DrillRow& d) {
                  f.id("id", d.id);
                  f.text("kind", d.kind);
                  f.number("size", d.size);
                  // Times and spans go through big() and may be any int64; the 2000 to 2100 bounds
                  // come only in checkBatch.
                  f.big("started_ms", d.startedMs);
                  f.number("started_offset", d.startedOffset);
                  f.big("ended_ms", d.endedMs);
                  f.number("ended_offset", d.endedOffset);
                  f.boolean("finished", d.finished);
                  f.number("first_try", d.firstTry);
                  f.number("mistakes", d.mistakes);
                  f.number("rate", d.rate);
                  f.number("seconds", d.seconds);
                }) &&
      readArray(*document, "problems", rows.problems, cause,
                [](Fields& f, ProblemRow& p) {
                  f.id("drill_id", p.drillId);
                  f.number("place", p.place);
                  f.number("dividend", p.dividend);
                  f.number("divisor", p.divisor);
                  f.number("quotient", p.quotient);
                  f.number("remainder", p.remainder);
                  f.big("shown_ms", p.shownMs);
                  f.boolean("first_try", p.firstTry);
                  f.big("answer_ms", p.answerMs);
                }) &&
      readArray(*document, "wrong_digits", rows.wrongDigits, cause,
                [](Fields& f, WrongDigitRow& w) {
                  f.id("drill_id", w.drillId);
                  f.number("place", w.place);
                  f.number("seq", w.seq);
                  f.text("cell", w.cell);
                  f.number("digit", w.digit);
                  f.big("at_ms", w.atMs);
                });
  if (!read) return std::nullopt;
  return rows;
}

std::optional<std::string> checkBatch(const BatchRows& rows) {
  // Drills first, then problems, then wrong digits; only the first fault found is returned, and
  // nullopt when every row passes.
  if (auto fault = firstFault("drills", rows.drills, drillFault)) return fault;
  if (auto fault = firstFault("problems", rows.problems, problemFault)) return fault;
  return firstFault("wrong_digits", rows.wrongDigits, wrongDigitFault);
}

std::vector<Step> insertSteps(const BatchRows& rows) {
  std::vector<Step> steps;
  // Indices 0, 1 and 2 pick the drills, problems and wrong-digits statements; each member list
  // must match its statement's column list in order.
  appendInsert(steps, 0, rows.drills, &DrillRow::id, &DrillRow::kind, &DrillRow::size,
               &DrillRow::startedMs, &DrillRow::startedOffset, &DrillRow::endedMs,
               &DrillRow::endedOffset, &DrillRow::finished, &DrillRow::firstTry,
               &DrillRow::mistakes, &DrillRow::rate, &DrillRow::seconds);
  appendInsert(steps, 1, rows.problems, &ProblemRow::drillId, &ProblemRow::place,
               &ProblemRow::dividend, &ProblemRow::divisor, &ProblemRow::quotient,
               &ProblemRow::remainder, &ProblemRow::shownMs, &ProblemRow::firstTry,
               &ProblemRow::answerMs);
  appendInsert(steps, 2, rows.wrongDigits, &WrongDigitRow::drillId, &WrongDigitRow::place,
               &WrongDigitRow::seq, &WrongDigitRow::cell, &WrongDigitRow::digit,
               &WrongDigitRow::atMs);
  return steps;
}

}  // namespace records::server
