// Aggregate queries over the record in memory, compared with the window.
#include "fuzz/RecordCheck.h"

#include <string>

#include "fuzz/Invariants.h"
#include "records/Database.h"

namespace fuzz {
namespace {

// Prepares the query, steps it once and returns the first column as an integer, or -1 when that
// column is NULL; a query that fails to prepare or yields no row throws, with the database's cause
// attached.
std::int64_t number(records::Database& db, const std::string& sql) {
  std::string cause;
  records::Statement s = db.prepare(sql, cause);
  if (!s || !s.step()) throw InvariantViolation("record: cannot read: " + sql + ": " + cause);
  return s.optionalInteger(0).value_or(-1);
}

void expect(bool holds, const std::string& what) {
  if (!holds) throw InvariantViolation("record: " + what);
}

}  // namespace

// The recorder writes into a database in memory, and any fault it reports lands in errors_.
RecordCheck::RecordCheck(app::TForm1& form)
    : form_(form), recorder_(records::Recorder::writingInline(":memory:", errors_)) {
  // Every event a moment later than the last, so the newest drill is known.
  recorder_->clock = [ms = std::int64_t{1'700'000'000'000}]() mutable {
    // Each call is one millisecond later than the last, so started_ms strictly rises from drill to
    // drill and ordering by it finds the newest drill.
    return records::Moment{++ms, 540};
  };
  // From here on the form's drill events reach the recorder, with the clock above already in
  // place.
  form_.Events = recorder_.get();
}

void RecordCheck::check() const {
  records::Database& db = *recorder_->database();
  // A fault reported by the recorder fails the check before any count is compared.
  expect(errors_.str().empty(), "a fault: " + errors_.str());
  const core::DrillState& drill = form_.Drill;
  const std::int64_t drills = number(db, "SELECT count(*) FROM drills");
  // A DrillSize of zero is taken to mean no drill has started, so no drill row may exist yet.
  if (drill.DrillSize == 0) {
    expect(drills == 0, "a drill recorded before any start");
    return;
  }
  expect(drills > 0, "no drill recorded after a start");
  const std::string current = std::to_string(
      number(db, "SELECT id FROM drills ORDER BY started_ms DESC LIMIT 1"));
  const std::string of = " WHERE drill_id = " + current;

  expect(number(db, "SELECT size FROM drills WHERE id = " + current) == drill.DrillSize,
         "the size is not the drill's");
  expect(number(db, "SELECT count(*) FROM problems" + of) == drill.CurrentNo,
         "problems recorded are not the problems shown");
  expect(number(db, "SELECT count(*) FROM problems" + of + " AND place NOT BETWEEN 1 AND " +
                        std::to_string(drill.CurrentNo)) == 0,
         "a problem recorded at a place never shown");
  expect(number(db, "SELECT count(*) FROM wrong_digits" + of) == drill.MistakeCount,
         "wrong digits recorded are not the mistakes counted");
  // Counts the problems whose miss flag disagrees with whether a wrong digit exists at the same
  // place; one such problem is enough to fail.
  expect(number(db, "SELECT count(*) FROM problems p" + of +
                        " AND (first_try = 0) != EXISTS (SELECT 1 FROM wrong_digits w "
                        "WHERE w.drill_id = p.drill_id AND w.place = p.place)") == 0,
         "a problem is missed without a wrong digit, or the other way round");
  expect(number(db, "SELECT count(*) FROM problems" + of +
                        " AND first_try = 1 AND answer_ms IS NULL") == 0,
         "a problem right at the first try has no time");
  // Only the newest drill may still be open.
  expect(number(db, "SELECT count(*) FROM drills WHERE ended_ms IS NULL AND id != " + current) ==
             0,
         "an earlier drill was never ended");
  // Edit2 being visible is taken to mean the results are shown; a stored first_try of 7 must then
  // read "7" in Edit2.
  if (form_.Edit2.Visible()) {
    expect(number(db, "SELECT finished FROM drills WHERE id = " + current) == 1,
           "results shown but the drill is not finished");
    expect(std::to_string(number(db, "SELECT first_try FROM drills WHERE id = " + current)) ==
               form_.Edit2.Text(),
           "the first-try count is not the one shown");
    expect(std::to_string(number(db, "SELECT mistakes FROM drills WHERE id = " + current)) ==
               form_.Edit3.Text(),
           "the mistakes are not the ones shown");
  }
}

}  // namespace fuzz
