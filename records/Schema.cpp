// The table of migrations that lead from an empty file to the current schema.
//
// Times are UTC milliseconds since 1970 (…_ms) with the local offset from UTC
// in minutes at that moment (…_offset), so a day in the pupil's own calendar
// is date((started_ms / 1000) + started_offset * 60, 'unixepoch').
// Drill ids are random positive 63-bit numbers: unique across computers, so
// records from several machines merge, and a send to a server can be
// repeated without making a second copy. A problem is (drill_id, place).
#include "records/Schema.h"

#include <sqlite3.h>

#include <iterator>

#include "records/FactMonths.h"

namespace records {
namespace {

struct Migration {
  int version;  // the version the file has after this step
  const char* sql;
};

constexpr Migration Migrations[] = {
    {1, R"sql(
CREATE TABLE drills (
  id             INTEGER PRIMARY KEY,
  kind           TEXT    NOT NULL,             -- even, remainder, hard, …
  size           INTEGER NOT NULL,             -- problems the pupil chose
  started_ms     INTEGER NOT NULL,
  started_offset INTEGER NOT NULL,
  ended_ms       INTEGER,                      -- NULL while running (or killed)
  ended_offset   INTEGER,
  finished       INTEGER NOT NULL DEFAULT 0,   -- 1 once the results were shown
  first_try      INTEGER,                      -- the results' figures, NULL until shown
  mistakes       INTEGER,
  rate           INTEGER,                      -- percent
  seconds        INTEGER                       -- the time the results show
);
CREATE INDEX drills_by_start ON drills (started_ms);

CREATE TABLE problems (
  drill_id   INTEGER NOT NULL REFERENCES drills (id) ON DELETE CASCADE,
  place      INTEGER NOT NULL,                 -- from 1, in the order shown
  dividend   INTEGER NOT NULL,
  divisor    INTEGER NOT NULL,
  quotient   INTEGER NOT NULL,
  remainder  INTEGER NOT NULL,
  shown_ms   INTEGER NOT NULL,
  first_try  INTEGER,                          -- NULL untouched, 0 missed, 1 right at once
  answer_ms  INTEGER,                          -- from shown to the right answer
  PRIMARY KEY (drill_id, place)
) WITHOUT ROWID;
CREATE INDEX problems_by_fact ON problems (dividend, divisor);
CREATE INDEX problems_missed ON problems (shown_ms, dividend, divisor) WHERE first_try = 0;

CREATE TABLE wrong_digits (
  drill_id  INTEGER NOT NULL,
  place     INTEGER NOT NULL,
  seq       INTEGER NOT NULL,                  -- from 1, in the order typed
  cell      TEXT    NOT NULL,                  -- quotient or remainder
  digit     INTEGER NOT NULL,
  at_ms     INTEGER NOT NULL,                  -- after the problem was shown
  PRIMARY KEY (drill_id, place, seq),
  FOREIGN KEY (drill_id, place) REFERENCES problems (drill_id, place) ON DELETE CASCADE
) WITHOUT ROWID;

-- What went wrong with the record itself, for whoever looks after it.
CREATE TABLE faults (
  id         INTEGER PRIMARY KEY,
  at_ms      INTEGER NOT NULL,
  at_offset  INTEGER NOT NULL,
  what       TEXT    NOT NULL
);
)sql"},
    // Indexes that answer a records page from the index alone: the list of
    // drills, the facts missed (over any period, with the day last missed),
    // and one fact's history by period.
    {2, R"sql(
DROP INDEX drills_by_start;
CREATE INDEX drills_by_start ON drills (started_ms, id, kind, size, started_offset, ended_ms,
  ended_offset, finished, first_try, mistakes, rate, seconds);
DROP INDEX problems_missed;
CREATE INDEX problems_missed ON problems (dividend, divisor, shown_ms, first_try)
  WHERE first_try = 0;
DROP INDEX problems_by_fact;
CREATE INDEX problems_by_fact ON problems (dividend, divisor, shown_ms);
)sql"},
    // What a records page counts facts by over long periods: the facts
    // month by month, kept by triggers.
    {3, FactMonthsSql},
    // What waits to be sent to the school server, when one is configured:
    // a drill's own row (place 0) once it has ended, a problem (with its
    // wrong digits) once answered or its drill ended. A row leaves the
    // outbox only after the server has committed it.
    {4, R"sql(
CREATE TABLE outbox (
  drill_id INTEGER NOT NULL,
  place    INTEGER NOT NULL,
  PRIMARY KEY (drill_id, place)
) WITHOUT ROWID;
CREATE TABLE outbox_state (
  id            INTEGER PRIMARY KEY CHECK (id = 1),
  last_sent_ms  INTEGER,                       -- the last batch the server took
  sent_rows     INTEGER NOT NULL DEFAULT 0,    -- rows taken, all told
  last_fault_ms INTEGER,                       -- the last send that failed, and why
  last_fault    TEXT
);
)sql"},
};

int readInteger(Database& db, const char* sql, std::string& cause, bool& ok) {
  Statement statement = db.prepare(sql, cause);
  ok = statement && statement.step();
  if (!ok) {
    if (statement) cause = db.lastError();
    return 0;
  }
  return static_cast<int>(statement.integer(0));
}

int tableCount(Database& db, std::string& cause, bool& ok) {
  return readInteger(db, "SELECT count(*) FROM sqlite_schema", cause, ok);
}

SchemaState classify(Database& db, int& version, std::string& cause) {
  bool ok = false;
  version = readInteger(db, "PRAGMA user_version", cause, ok);
  if (!ok) {
    const int primary = db.lastErrorCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SchemaState::NotARecord
                                                                 : SchemaState::Failed;
  }
  const int application = readInteger(db, "PRAGMA application_id", cause, ok);
  if (!ok) return SchemaState::Failed;
  const int tables = tableCount(db, cause, ok);
  if (!ok) return SchemaState::Failed;
  if (tables > 0 && application != ApplicationId) {
    cause = "the file is not a ドリモ record";
    return SchemaState::NotARecord;
  }
  if (version > currentSchemaVersion()) {
    cause = "the record was written by a newer version of ドリモ (schema " +
            std::to_string(version) + ")";
    return SchemaState::Newer;
  }
  return SchemaState::Current;
}

}  // namespace

int currentSchemaVersion() { return std::prev(std::end(Migrations))->version; }

SchemaState inspectSchema(Database& db, std::string& cause) {
  int version = 0;
  return classify(db, version, cause);
}

SchemaState prepareSchema(Database& db, std::string& cause, int upTo) {
  int version = 0;
  SchemaState state = classify(db, version, cause);
  if (state != SchemaState::Current || version >= upTo) return state;

  // Another window may be migrating the same file: decide again under the
  // write lock.
  Transaction transaction(db);
  if (!transaction.begin(cause)) return SchemaState::Failed;
  state = classify(db, version, cause);
  if (state != SchemaState::Current) return state;
  for (const Migration& step : Migrations) {
    if (step.version <= version || step.version > upTo) continue;
    if (!db.exec(step.sql, cause)) return SchemaState::Failed;
    if (!db.exec("PRAGMA user_version = " + std::to_string(step.version), cause))
      return SchemaState::Failed;
  }
  if (!db.exec("PRAGMA application_id = " + std::to_string(ApplicationId), cause))
    return SchemaState::Failed;
  return transaction.commit(cause) ? SchemaState::Current : SchemaState::Failed;
}

}  // namespace records
