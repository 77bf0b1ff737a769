// A batch goes as one INSERT a table: each column's values as one array
// parameter, unnested by the server, so the server's per-statement work
// (the class page's fact counts) is done once a batch, not once a row.
#include "records/server/Outbox.h"

#include <unistd.h>

#include <iterator>

#include "records/Schema.h"

namespace records::server {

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

namespace {

enum Sql { Items, DrillRow, ProblemRow, WrongDigitRows, Remove, NoteSent, NoteFault, Count, State };

constexpr const char* Statements[] = {
    "SELECT drill_id, place FROM outbox LIMIT ?1",
    "SELECT id, kind, size, started_ms, started_offset, ended_ms, ended_offset, finished, "
    "first_try, mistakes, rate, seconds FROM drills WHERE id = ?1",
    "SELECT drill_id, place, dividend, divisor, quotient, remainder, shown_ms, first_try, "
    "answer_ms FROM problems WHERE drill_id = ?1 AND place = ?2",
    "SELECT drill_id, place, seq, cell, digit, at_ms FROM wrong_digits "
    "WHERE drill_id = ?1 AND place = ?2 ORDER BY seq",
    "DELETE FROM outbox WHERE drill_id = ?1 AND place = ?2",
    "INSERT INTO outbox_state (id, last_sent_ms, sent_rows) VALUES (1, ?1, ?2) "
    "ON CONFLICT (id) DO UPDATE SET last_sent_ms = ?1, sent_rows = sent_rows + ?2",
    "INSERT INTO outbox_state (id, last_fault_ms, last_fault) VALUES (1, ?1, ?2) "
    "ON CONFLICT (id) DO UPDATE SET last_fault_ms = ?1, last_fault = ?2",
    "SELECT count(*) FROM outbox",
    "SELECT last_sent_ms, sent_rows, last_fault_ms, last_fault FROM outbox_state",
};

// How a column of the record becomes an element of the server's array.
enum class Column { Integer, Text, Boolean };

// The rows of one table, column by column, as PostgreSQL array literals.
class Rows {
 public:
  Rows(int which, std::initializer_list<Column> columns)
      : which_(which), kinds_(columns), arrays_(columns.size(), "{") {}

  void add(const Statement& row) {
    for (std::size_t column = 0; column < kinds_.size(); ++column) {
      std::string& array = arrays_[column];
      if (count_ > 0) array += ',';
      array += element(row, static_cast<int>(column), kinds_[column]);
    }
    ++count_;
  }
  std::int64_t count() const { return count_; }

  // One statement for all the rows; none without rows.
  void appendTo(std::vector<Step>& steps) const {
    if (count_ == 0) return;
    Step step{ServerInserts[which_].name, {}, {}};
    for (const std::string& array : arrays_) step.values.push_back(array + '}');
    steps.push_back(std::move(step));
  }

 private:
  static std::string element(const Statement& row, int column, Column kind) {
    if (kind == Column::Text) {
      // Quoted, so that no text is taken for NULL; " and \ escaped.
      std::string quoted = "\"";
      for (char c : row.text(column)) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
      }
      return quoted + '"';
    }
    const std::optional<std::int64_t> number = row.optionalInteger(column);
    if (!number) return "NULL";
    if (kind == Column::Boolean) return *number ? "t" : "f";
    return std::to_string(*number);
  }

  int which_;
  std::vector<Column> kinds_;
  std::vector<std::string> arrays_;
  std::int64_t count_ = 0;
};

constexpr auto I = Column::Integer;
constexpr auto T = Column::Text;
constexpr auto B = Column::Boolean;

// Takes a batch's items out of the outbox, inside the caller's transaction.
bool removeItems(Statement& remove, const Batch& batch, Database& db, std::string& cause) {
  for (const OutboxItem& item : batch.items)
    if (!remove.bind(1, item.drill).bind(2, std::int64_t{item.place}).run()) {
      cause = db.lastError();
      return false;
    }
  return true;
}

}  // namespace

std::optional<Outbox> Outbox::open(const std::string& path, std::string& cause) {
  cause.clear();
  if (::access(path.c_str(), F_OK) != 0) return std::nullopt;
  auto db = Database::open(path, Database::Access::ReadWrite, cause);
  if (!db) return std::nullopt;
  db->waitForLocks(500);
  // Only a file the recorder has brought to this program's version; a
  // newer program's file is never written.
  Statement version = db->prepare("PRAGMA user_version", cause);
  if (!version || !version.step() || version.integer(0) != currentSchemaVersion()) return std::nullopt;
  return Outbox(std::move(*db));
}

Statement& Outbox::statement(int which, std::string& cause) {
  if (statements_.empty()) statements_.resize(std::size(Statements));
  Statement& s = statements_[static_cast<std::size_t>(which)];
  if (!s) s = db_.prepare(Statements[which], cause);
  return s;
}

bool Outbox::read(std::size_t limit, Batch& batch, std::string& cause) {
  batch = {};
  Statement& items = statement(Items, cause);
  if (!items) return false;
  items.bind(1, static_cast<std::int64_t>(limit));
  std::vector<OutboxItem> taken;
  while (items.step())
    taken.push_back({items.integer(0), static_cast<std::int32_t>(items.integer(1))});
  const bool done = items.done();
  items.reset();
  if (!done) {
    cause = db_.lastError();
    return false;
  }
  return readItems(std::move(taken), batch, cause);
}

bool Outbox::readItems(std::vector<OutboxItem> items, Batch& batch, std::string& cause) {
  batch = {};
  batch.items = std::move(items);
  Statement& drill = statement(DrillRow, cause);
  Statement& problem = statement(ProblemRow, cause);
  Statement& digits = statement(WrongDigitRows, cause);
  if (!drill || !problem || !digits) return false;
  // One read transaction, so the rows match the items.
  if (!db_.exec("BEGIN", cause)) return false;
  // A row not found means it is gone (the record was forgotten); a read
  // that failed must not be taken for that, or its item would be dropped.
  bool failed = false;
  const auto rows = [&](Statement& s, Rows* into) {
    while (s.step())
      if (into) into->add(s);
    failed = failed || !s.done();
    s.reset();
  };
  Rows drills(0, {I, T, I, I, I, I, I, B, I, I, I, I});
  Rows problems(1, {I, I, I, I, I, I, I, B, I});
  Rows wrongDigits(2, {I, I, I, T, I, I});
  for (const OutboxItem& item : batch.items) {
    if (failed) break;
    if (item.place == 0) {
      drill.bind(1, item.drill);
      rows(drill, &drills);
      continue;
    }
    const std::int64_t before = problems.count();
    problem.bind(1, item.drill).bind(2, std::int64_t{item.place});
    rows(problem, &problems);
    digits.bind(1, item.drill).bind(2, std::int64_t{item.place});
    rows(digits, problems.count() > before ? &wrongDigits : nullptr);
  }
  if (failed) {
    cause = db_.lastError();
    std::string ignored;
    db_.exec("ROLLBACK", ignored);
    batch = {};
    return false;
  }
  std::string ignored;
  db_.exec("COMMIT", ignored);
  batch.rows = drills.count() + problems.count() + wrongDigits.count();
  // Drills first: a problem whose drill is there is counted at once.
  batch.steps.push_back({{}, "BEGIN", {}});
  for (const Rows* rows : {&drills, &problems, &wrongDigits}) rows->appendTo(batch.steps);
  batch.steps.push_back({{}, "COMMIT", {}});
  return true;
}

bool Outbox::sent(const Batch& batch, const Moment& at, std::string& cause) {
  Statement& remove = statement(Remove, cause);
  Statement& note = statement(NoteSent, cause);
  if (!remove || !note) return false;
  Transaction transaction(db_);
  if (!transaction.begin(cause)) return false;
  if (!removeItems(remove, batch, db_, cause)) return false;
  if (!note.bind(1, at.ms).bind(2, batch.rows).run()) {
    cause = db_.lastError();
    return false;
  }
  return transaction.commit(cause);
}

bool Outbox::drop(const Batch& batch, std::string& cause) {
  Statement& remove = statement(Remove, cause);
  if (!remove) return false;
  Transaction transaction(db_);
  if (!transaction.begin(cause)) return false;
  if (!removeItems(remove, batch, db_, cause)) return false;
  return transaction.commit(cause);
}

bool Outbox::failed(const Moment& at, const std::string& fault, std::string& cause) {
  Statement& note = statement(NoteFault, cause);
  if (!note) return false;
  if (note.bind(1, at.ms).bind(2, std::string_view(fault)).run()) return true;
  cause = db_.lastError();
  return false;
}

std::optional<OutboxState> Outbox::state(std::string& cause) {
  Statement& count = statement(Count, cause);
  Statement& state = statement(State, cause);
  if (!count || !state) return std::nullopt;
  OutboxState result;
  if (!count.step()) {
    cause = db_.lastError();
    count.reset();
    return std::nullopt;
  }
  result.waiting = count.integer(0);
  count.reset();
  if (state.step()) {
    result.lastSentMs = state.optionalInteger(0);
    result.sentRows = state.integer(1);
    result.lastFaultMs = state.optionalInteger(2);
    result.lastFault = state.text(3);
  }
  state.reset();
  return result;
}

}  // namespace records::server
