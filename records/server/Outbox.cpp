// The outbox names the rows that wait by drill and place; a batch reads
// them from the record as the server's rows.
#include "records/server/Outbox.h"

#include <unistd.h>

#include <iterator>

#include "records/Schema.h"

namespace records::server {

namespace {

// The order here must match Statements below: each value indexes both that array and the cache in
// statements_, so a new statement goes into both at the same place.
enum Sql { Items, DrillSelect, ProblemSelect, WrongDigitSelect, Remove, NoteSent, NoteFault, Count, State };

// outbox_state is kept as a single row with id 1. NoteSent adds to sent_rows and replaces the
// time, while NoteFault replaces both the time and the message.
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

// The record's rows as the server's, column by column as the statements
// above select them.
DrillRow drillRow(const Statement& s) {
  // Columns go by position in DrillSelect's list, so the two must change together. Column 7,
  // finished, is stored as an integer, and any nonzero value is true.
  return {s.integer(0),         s.text(1),           s.integer(2),
          s.integer(3),         s.integer(4),        s.optionalInteger(5),
          s.optionalInteger(6), s.integer(7) != 0,   s.optionalInteger(8),
          s.optionalInteger(9), s.optionalInteger(10), s.optionalInteger(11)};
}

ProblemRow problemRow(const Statement& s) {
  // A NULL first_try (not known yet) stays nullopt, and otherwise 0 is false and anything else
  // true.
  const std::optional<std::int64_t> firstTry = s.optionalInteger(7);
  return {s.integer(0),
          s.integer(1),
          s.integer(2),
          s.integer(3),
          s.integer(4),
          s.integer(5),
          s.integer(6),
          firstTry ? std::optional<bool>(*firstTry != 0) : std::nullopt,
          s.optionalInteger(8)};
}

WrongDigitRow wrongDigitRow(const Statement& s) {
  return {s.integer(0), s.integer(1), s.integer(2), s.text(3), s.integer(4), s.integer(5)};
}

// Takes a batch's items out of the outbox, inside the caller's transaction.
bool removeItems(Statement& remove, const Batch& batch, Database& db, std::string& cause) {
  // The first failed delete returns with the database's message, before the caller's commit, so
  // none of the batch is taken out.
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
  // A missing file gives nullopt with cause empty. So does a file of another schema version, so an
  // empty cause means there is no record to send from, not a failure.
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
  // Statements are prepared on first use and kept. A failed prepare leaves an empty Statement, so
  // the next call tries again.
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
  // step() is false both at the end of the rows and on an error, and done() tells the two apart.
  // The reset lets the cached statement run again.
  const bool done = items.done();
  items.reset();
  if (!done) {
    cause = db_.lastError();
    return false;
  }
  return readItems(std::move(taken), batch, cause);
}

// Items can come from read() or straight from a caller that already knows them. The batch is
// rebuilt from the record each time.
bool Outbox::readItems(std::vector<OutboxItem> items, Batch& batch, std::string& cause) {
  batch = {};
  batch.items = std::move(items);
  Statement& drill = statement(DrillSelect, cause);
  Statement& problem = statement(ProblemSelect, cause);
  Statement& digits = statement(WrongDigitSelect, cause);
  if (!drill || !problem || !digits) return false;
  // One read transaction, so the rows match the items.
  if (!db_.exec("BEGIN", cause)) return false;
  // A row not found means it is gone (the record was forgotten); a read
  // that failed must not be taken for that, or its item would be dropped.
  bool failed = false;
  // failed sticks once set: the loop stops at the next item, and the whole batch is thrown away
  // below.
  const auto rows = [&](Statement& s, auto add) {
    while (s.step()) add(s);
    failed = failed || !s.done();
    s.reset();
  };
  BatchRows& content = batch.content;
  for (const OutboxItem& item : batch.items) {
    if (failed) break;
    // Place 0 names the drill itself, and any other place names a problem of that drill together
    // with its wrong digits.
    if (item.place == 0) {
      drill.bind(1, item.drill);
      rows(drill, [&](const Statement& s) { content.drills.push_back(drillRow(s)); });
      continue;
    }
    const std::size_t before = content.problems.size();
    problem.bind(1, item.drill).bind(2, std::int64_t{item.place});
    rows(problem, [&](const Statement& s) { content.problems.push_back(problemRow(s)); });
    // A problem that is gone takes its wrong digits with it.
    const bool there = content.problems.size() > before;
    digits.bind(1, item.drill).bind(2, std::int64_t{item.place});
    rows(digits, [&](const Statement& s) {
      if (there) content.wrongDigits.push_back(wrongDigitRow(s));
    });
  }
  if (failed) {
    cause = db_.lastError();
    std::string ignored;
    db_.exec("ROLLBACK", ignored);
    // A failed read leaves an empty batch, not one that is half filled.
    batch = {};
    return false;
  }
  std::string ignored;
  // The transaction only read, and every row is already copied, so the outcome of COMMIT changes
  // nothing.
  db_.exec("COMMIT", ignored);
  batch.rows = content.count();
  // The server applies the batch as one transaction, because the steps are wrapped in BEGIN and
  // COMMIT for Connection::pipeline, which leaves that to its caller.
  batch.steps.push_back({{}, "BEGIN", {}});
  for (Step& step : insertSteps(content)) batch.steps.push_back(std::move(step));
  batch.steps.push_back({{}, "COMMIT", {}});
  return true;
}

// Removing the items and noting the send share one transaction, so the outbox and its count of
// sent rows never disagree.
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

// Takes the items out without touching outbox_state, so they are not counted as sent.
bool Outbox::drop(const Batch& batch, std::string& cause) {
  Statement& remove = statement(Remove, cause);
  if (!remove) return false;
  Transaction transaction(db_);
  if (!transaction.begin(cause)) return false;
  if (!removeItems(remove, batch, db_, cause)) return false;
  return transaction.commit(cause);
}

// A single statement that overwrites the last fault and its time; the items stay waiting.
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
  // Before the first send or fault there is no state row, and result keeps its defaults.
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
