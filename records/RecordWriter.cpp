// Each event is one statement; the statements are prepared once.
#include "records/RecordWriter.h"

#include <sqlite3.h>

#include <iterator>

namespace records {
namespace {

// These are indexes into Statements and statements_, so their order must match Statements entry
// for entry.
enum Sql {
  StartDrill,
  ShowProblem,
  TypeWrongDigit,
  MarkMissed,
  AnswerRight,
  EndDrill,
  Finish,
  AddFault,
  QueueProblem,
  QueueDrill,
  QueueCutOff,
  EndCutOff
};

// Repeated starts or shows of the same key are ignored. A wrong digit's seq is the count so far
// plus 1, and its at_ms is kept relative to shown_ms: shown at 1000 and typed at 3500 gives 2500.
// With no matching problem row, the SELECT inserts nothing. coalesce keeps the first answer time,
// and keeps first_try at 0 once missed.
constexpr const char* Statements[] = {
    "INSERT OR IGNORE INTO drills (id, kind, size, started_ms, started_offset) "
    "VALUES (?1, ?2, ?3, ?4, ?5)",
    "INSERT OR IGNORE INTO problems (drill_id, place, dividend, divisor, quotient, remainder, "
    "shown_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
    "INSERT INTO wrong_digits (drill_id, place, seq, cell, digit, at_ms) "
    "SELECT ?1, ?2, (SELECT count(*) + 1 FROM wrong_digits WHERE drill_id = ?1 AND place = ?2), "
    "?3, ?4, ?5 - shown_ms FROM problems WHERE drill_id = ?1 AND place = ?2",
    "UPDATE problems SET first_try = 0 WHERE drill_id = ?1 AND place = ?2",
    "UPDATE problems SET first_try = coalesce(first_try, 1), "
    "answer_ms = coalesce(answer_ms, ?3 - shown_ms) WHERE drill_id = ?1 AND place = ?2",
    "UPDATE drills SET ended_ms = ?2, ended_offset = ?3 WHERE id = ?1 AND ended_ms IS NULL",
    "UPDATE drills SET ended_ms = ?2, ended_offset = ?3, finished = 1, first_try = ?4, "
    "mistakes = ?5, rate = ?6, seconds = ?7 WHERE id = ?1",
    "INSERT INTO faults (at_ms, at_offset, what) VALUES (?1, ?2, ?3)",
    "INSERT OR IGNORE INTO outbox (drill_id, place) "
    "SELECT drill_id, place FROM problems WHERE drill_id = ?1 AND place = ?2",
    // The drill itself, and its problems left unanswered.
    "INSERT OR IGNORE INTO outbox (drill_id, place) "
    "SELECT id, 0 FROM drills WHERE id = ?1 "
    "UNION ALL SELECT drill_id, place FROM problems WHERE drill_id = ?1 AND answer_ms IS NULL",
    // The same for every drill cut off, before they are ended.
    "INSERT OR IGNORE INTO outbox (drill_id, place) "
    "SELECT id, 0 FROM drills WHERE ended_ms IS NULL "
    "UNION ALL SELECT p.drill_id, p.place FROM problems p JOIN drills d ON d.id = p.drill_id "
    "WHERE d.ended_ms IS NULL AND p.answer_ms IS NULL",
    // Its end: the last problem shown, answer or wrong digit typed.
    "UPDATE drills SET ended_offset = started_offset, ended_ms = max(started_ms, coalesce(("
    "  SELECT max(max(p.shown_ms + coalesce(p.answer_ms, 0), p.shown_ms + coalesce(("
    "    SELECT max(w.at_ms) FROM wrong_digits w WHERE w.drill_id = p.drill_id AND w.place = "
    "p.place), 0)))"
    "  FROM problems p WHERE p.drill_id = drills.id), started_ms)) "
    "WHERE ended_ms IS NULL",
};

// Masks off the extended code. For example, SQLITE_CONSTRAINT_FOREIGNKEY (787) & 0xff gives 19,
// which is SQLITE_CONSTRAINT.
bool isConstraint(int code) { return (code & 0xff) == SQLITE_CONSTRAINT; }

}  // namespace

// There is one empty Statement slot per SQL text, each filled on first use.
RecordWriter::RecordWriter(Database& db, bool toServer)
    : db_(db), toServer_(toServer), statements_(std::size(Statements)) {}

Statement& RecordWriter::statement(int which, std::string& cause) {
  Statement& s = statements_[static_cast<std::size_t>(which)];
  // A failed prepare leaves the slot empty, so the next call tries to prepare it again.
  if (!s) s = db_.prepare(Statements[which], cause);
  return s;
}

bool RecordWriter::apply(const Event& event, std::string& cause) {
  // Runs a prepared statement; a broken constraint (a drill or problem the
  // file does not hold) passes the event over.
  auto run = [&](int which, auto&&... values) {
    Statement& s = statement(which, cause);
    if (!s) return false;
    // Values are bound from 1 in argument order, matching ?1, ?2 and so on in the SQL.
    int index = 0;
    (s.bind(++index, values), ...);
    if (s.run()) return true;
    // A constraint failure counts as success, so one stale event does not undo the whole batch.
    if (isConstraint(db_.lastErrorCode())) return true;
    cause = db_.lastError();
    return false;
  };
  using I = std::int64_t;
  if (const auto* e = std::get_if<DrillStarted>(&event))
    return run(StartDrill, I{e->drill}, std::string_view(e->kind), I{e->size}, I{e->at.ms},
               I{e->at.offsetMinutes});
  if (const auto* e = std::get_if<ProblemShown>(&event))
    return run(ShowProblem, I{e->drill}, I{e->place}, I{e->dividend}, I{e->divisor},
               I{e->quotient}, I{e->remainder}, I{e->ms});
  // The wrong digit is stored, and the problem is then marked missed. Both must succeed.
  if (const auto* e = std::get_if<WrongDigit>(&event))
    return run(TypeWrongDigit, I{e->drill}, I{e->place}, std::string_view(e->cell),
               I{e->digit}, I{e->ms}) &&
           run(MarkMissed, I{e->drill}, I{e->place});
  if (const auto* e = std::get_if<RightAnswer>(&event))
    return run(AnswerRight, I{e->drill}, I{e->place}, I{e->ms}) &&
           (!toServer_ || run(QueueProblem, I{e->drill}, I{e->place}));
  // Every other alternative is handled above, so this must be DrillEnded. std::get throws
  // bad_variant_access if it is not.
  const auto& e = std::get<DrillEnded>(event);
  const bool ended =
      e.results ? run(Finish, I{e.drill}, I{e.at.ms}, I{e.at.offsetMinutes}, I{e.results->firstTry},
                      I{e.results->mistakes}, I{e.results->rate}, I{e.results->seconds})
                : run(EndDrill, I{e.drill}, I{e.at.ms}, I{e.at.offsetMinutes});
  return ended && (!toServer_ || run(QueueDrill, I{e.drill}));
}

bool RecordWriter::write(const std::vector<Event>& batch, std::string& cause) {
  Transaction transaction(db_);
  if (!transaction.begin(cause)) return false;
  for (const Event& event : batch)
    if (!apply(event, cause)) return false;
  return transaction.commit(cause);
}

bool RecordWriter::endCutOffDrills(std::string& cause) {
  Transaction transaction(db_);
  if (!transaction.begin(cause)) return false;
  // QueueCutOff must come first, because it selects the drills whose ended_ms is still NULL, and
  // EndCutOff then fills that in.
  for (const int which : {QueueCutOff, EndCutOff}) {
    if (which == QueueCutOff && !toServer_) continue;
    Statement& s = statement(which, cause);
    if (!s) return false;
    // The comma expression sets cause and then returns false.
    if (!s.run()) return cause = db_.lastError(), false;
  }
  return transaction.commit(cause);
}

bool RecordWriter::writeFault(const Moment& at, const std::string& what, std::string& cause) {
  Statement& s = statement(AddFault, cause);
  if (!s) return false;
  // A fault is written on its own, outside any batch transaction.
  s.bind(1, at.ms).bind(2, std::int64_t{at.offsetMinutes}).bind(3, std::string_view(what));
  if (s.run()) return true;
  cause = db_.lastError();
  return false;
}

}  // namespace records
