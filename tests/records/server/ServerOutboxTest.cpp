// The outbox against a real server: a drill recorded into a record file on
// disk, sent by the sender's rounds as a pupil's role. However the sends
// go — the server away mid-drill, the connection cut inside a transaction,
// the same rows sent twice, the same export imported on two computers —
// every row ends on the server exactly once, equal to the record's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <sstream>
#include <thread>

#include "PlayDrill.h"
#include "ServerFixture.h"
#include "records/Exchange.h"
#include "records/Reading.h"
#include "records/RecordFile.h"
#include "records/Recorder.h"
#include "records/server/Sender.h"
#include "tests/records/RecordFixture.h"

namespace records::server::testing {
namespace {

class ServerOutboxTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pupil = addPupil("outbox", "3-2");
    recorder = record(folder.path() + "/records.sqlite3");
  }

  std::unique_ptr<Recorder> record(const std::string& path) {
    auto r = Recorder::writingInline(path, errors);
    r->clock = recordtest::steppingClock();
    r->fillOutbox();
    return r;
  }

  Settings pupilSettings() {
    Settings settings;
    settings.connection = admin_;
    settings.connection["user"] = pupil;
    return settings;
  }

  std::unique_ptr<Sender> sender(const std::string& path, Settings settings) {
    return std::make_unique<Sender>(path, std::nullopt, std::move(settings), errors);
  }

  std::int64_t local(const std::string& sql) {
    std::string cause;
    Statement s = recorder->database()->prepare(sql, cause);
    EXPECT_TRUE(s && s.step()) << cause;
    return s ? s.integer(0) : -1;
  }

  // Every row of the record is on the server once, with the same values.
  void expectServerHoldsTheRecord() {
    EXPECT_EQ(local("SELECT count(*) FROM outbox"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"),
              local("SELECT count(*) FROM drills WHERE ended_ms IS NOT NULL"));
    EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), local("SELECT count(*) FROM problems"));
    EXPECT_EQ(count("SELECT count(*) FROM drimo.wrong_digits"),
              local("SELECT count(*) FROM wrong_digits"));
    EXPECT_EQ(count("SELECT sum(id % 1000003 + size + started_ms % 1000 + coalesce(seconds, 0) + "
                    "finished::int) FROM drimo.drills"),
              local("SELECT sum(id % 1000003 + size + started_ms % 1000 + coalesce(seconds, 0) + "
                    "finished) FROM drills WHERE ended_ms IS NOT NULL"));
    EXPECT_EQ(count("SELECT sum(place * dividend + answer_ms + coalesce(first_try::int, 7)) "
                    "FROM drimo.problems"),
              local("SELECT sum(place * dividend + answer_ms + coalesce(first_try, 7)) FROM problems"));
    EXPECT_EQ(count("SELECT sum(seq * digit + at_ms) FROM drimo.wrong_digits WHERE pupil = '" +
                    pupil + "' AND cell IN ('quotient', 'remainder')"),
              local("SELECT sum(seq * digit + at_ms) FROM wrong_digits"));
  }

  recordtest::TempFolder folder;
  std::ostringstream errors;
  std::string pupil;
  std::unique_ptr<Recorder> recorder;
  std::string cause_;
};

TEST_F(ServerOutboxTest, TheServerAwayMidDrillGetsEveryRowOnceItIsBack) {
  const std::string path = folder.path() + "/records.sqlite3";
  auto sending = sender(path, pupilSettings());
  playDrill(*recorder);
  ASSERT_TRUE(sending->sendRound().ok);
  expectServerHoldsTheRecord();

  // Mid-drill the server goes away: here a port where none listens, and,
  // where the test is given the commands, the real server stopped.
  const char* stop = std::getenv("DRIMO_TEST_PG_STOP");
  const char* start = std::getenv("DRIMO_TEST_PG_START");
  const bool realStop = stop && start && *stop && *start;
  Settings away = pupilSettings();
  away.connection["host"] = "127.0.0.1";
  away.connection["port"] = "9";  // discard: nothing listens
  auto unreachable = sender(path, away);
  recorder->drillStarted(drill::DrillKind::Even, 10);
  recorder->problemShown(1, {4, 2, 8, 0, 0});
  recorder->answeredRight(1);
  if (realStop) {
    db.close();
    ASSERT_EQ(std::system(stop), 0) << stop;
  }
  recorder->problemShown(2, {5, 3, 15, 0, 0});
  recorder->wrongDigit(2, drill::AnswerCell::Quotient, 2);
  recorder->answeredRight(2);
  recorder->resultsShown({1, 1, 50, 12});
  for (Sender* s : {unreachable.get(), realStop ? sending.get() : unreachable.get()}) {
    const Sender::Round round = s->sendRound();
    EXPECT_FALSE(round.ok);
    EXPECT_FALSE(round.fault.empty());
  }
  EXPECT_EQ(local("SELECT count(*) FROM outbox"), 3) << "the drill and its two problems wait";
  EXPECT_EQ(local("SELECT count(*) FROM outbox_state WHERE last_fault <> ''"), 1);

  if (realStop) {
    ASSERT_EQ(std::system(start), 0) << start;
    std::string cause;
    db = Connection::open(admin_, cause);
    ASSERT_TRUE(db) << cause;
  }
  // Later, a round reaches the server and sends what waited, once.
  ASSERT_TRUE(sending->sendRound().ok);
  ASSERT_TRUE(sending->sendRound().ok);
  expectServerHoldsTheRecord();
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 2);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 5);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.wrong_digits"), 3);
  if (!realStop) std::cout << "[ note ] the real server was not stopped: DRIMO_TEST_PG_STOP/START unset\n";
}

TEST_F(ServerOutboxTest, AConnectionCutInsideTheTransactionLeavesNothingHalfSent) {
  const std::string path = folder.path() + "/records.sqlite3";
  playDrill(*recorder);
  playDrill(*recorder);
  // The administrator holds the problems table, so the send stops inside
  // its transaction, after the drills' inserts; then cuts its connection.
  std::string cause;
  ASSERT_TRUE(db.run("BEGIN", {}, cause).ok()) << cause;
  ASSERT_TRUE(db.run("LOCK TABLE drimo.problems IN ACCESS EXCLUSIVE MODE", {}, cause).ok()) << cause;
  auto sending = sender(path, pupilSettings());
  auto round = std::async(std::launch::async, [&] { return sending->sendRound(); });
  std::int64_t cut = 0;
  for (int i = 0; i < 200 && cut == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    Connection other = Connection::open(admin_, cause);
    Result r = other.run(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
        "WHERE usename = $1 AND wait_event_type = 'Lock' AND xact_start IS NOT NULL",
        {pupil}, cause);
    cut = r.rows() ? r.integer(0, 0) : 0;
  }
  ASSERT_EQ(cut, 1) << "the send never waited inside its transaction";
  ASSERT_TRUE(db.run("ROLLBACK", {}, cause).ok()) << cause;
  const Sender::Round failed = round.get();
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.fault.find("terminat"), std::string::npos) << failed.fault;
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 0) << "the transaction was rolled back";
  EXPECT_EQ(local("SELECT count(*) FROM outbox"), 8);

  ASSERT_TRUE(sending->sendRound().ok);
  expectServerHoldsTheRecord();
}

TEST_F(ServerOutboxTest, RowsSentTwiceAndAnExportImportedTwiceArriveOnce) {
  const std::string path = folder.path() + "/records.sqlite3";
  playDrill(*recorder);
  playDrill(*recorder, false);  // left mid-drill: its answered problems go, the drill later
  auto sending = sender(path, pupilSettings());
  ASSERT_TRUE(sending->sendRound().ok);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 5);
  recorder->windowClosed();  // the drill ends, left: it goes with its unanswered problem
  ASSERT_TRUE(sending->sendRound().ok);
  expectServerHoldsTheRecord();

  // The send noted as done was lost (the program killed just after the
  // server's commit): everything goes again, and the server keeps one copy.
  std::string cause;
  ASSERT_TRUE(recorder->database()->exec(
      "INSERT INTO outbox SELECT id, 0 FROM drills; "
      "INSERT INTO outbox SELECT drill_id, place FROM problems",
      cause))
      << cause;
  ASSERT_TRUE(sending->sendRound().ok);
  expectServerHoldsTheRecord();

  // The export imported into the pupil's record on another computer, twice.
  std::vector<DrillRecord> drills;
  ASSERT_TRUE(forEachDrill(*recorder->database(),
                           [&](const DrillRecord& d) {
                             drills.push_back(*drillFromJsonLine(jsonLine(d), cause));
                             return true;
                           },
                           cause))
      << cause;
  const std::string other = folder.path() + "/other.sqlite3";
  auto opened = openRecordFile(other, 0, now());
  ASSERT_TRUE(opened.db) << opened.cause;
  for (int time = 0; time < 2; ++time) {
    ImportCount imported;
    ASSERT_TRUE(importDrills(*opened.db, drills, imported, cause, true)) << cause;
    EXPECT_EQ(imported.added, time == 0 ? 2 : 0);
    ASSERT_TRUE(sender(other, pupilSettings())->sendRound().ok);
  }
  expectServerHoldsTheRecord();
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 6);
}

TEST_F(ServerOutboxTest, RoundsTakeABatchAtATime) {
  std::string cause;
  // A disk sync per answer is not what this test is about.
  ASSERT_TRUE(recorder->database()->exec("PRAGMA synchronous = OFF", cause)) << cause;
  for (int i = 0; i < 400; ++i) playDrill(*recorder);  // 1 600 items
  auto sending = sender(folder.path() + "/records.sqlite3", pupilSettings());
  const Sender::Round first = sending->sendRound();
  ASSERT_TRUE(first.ok) << first.fault;
  EXPECT_TRUE(first.more);
  EXPECT_EQ(local("SELECT count(*) FROM outbox"), 600);
  const Sender::Round second = sending->sendRound();
  ASSERT_TRUE(second.ok) << second.fault;
  EXPECT_FALSE(second.more);
  expectServerHoldsTheRecord();
}

TEST_F(ServerOutboxTest, TextArrivesAsItWasRecorded) {
  // A batch's values travel as arrays, whose quoting must not touch them:
  // seen here with the checks on the text columns taken off.
  std::string cause;
  ASSERT_TRUE(
      db.runScript("ALTER TABLE drimo.drills DROP CONSTRAINT drill_kind;"
                   "ALTER TABLE drimo.wrong_digits DROP CONSTRAINT wrong_digit",
                   cause))
      << cause;
  playDrill(*recorder);
  const std::string kind = "we\"ird\\, {NULL} 種類";
  Statement rename = recorder->database()->prepare("UPDATE drills SET kind = ?1", cause);
  ASSERT_TRUE(rename && rename.bind(1, std::string_view(kind)).run()) << cause;
  ASSERT_TRUE(recorder->database()->exec("UPDATE wrong_digits SET cell = 'NULL'", cause)) << cause;
  ASSERT_TRUE(sender(folder.path() + "/records.sqlite3", pupilSettings())->sendRound().ok);
  Result sent = db.run("SELECT kind FROM drimo.drills", {}, cause);
  ASSERT_EQ(sent.rows(), 1) << cause;
  EXPECT_EQ(sent.text(0, 0), kind);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.wrong_digits WHERE cell = 'NULL'"), 2);
}

// However a drill ends, it reaches the server once, finished or left, with
// its answered problems counted by the server as the pupil's page counts
// them. A SIGTERM ends the window's loop and so takes the window's path.
TEST_F(ServerOutboxTest, EveryWayADrillEndsReachesTheServer) {
  struct Ending {
    const char* how;
    void (*end)(Recorder&);
    bool finished;
    std::int64_t answered;
  };
  const Ending endings[] = {
      {"finished", [](Recorder& r) { playDrill(r); }, true, 10},
      {"a new drill started",
       [](Recorder& r) {
         playDrill(r, false);
         r.drillStarted(drill::DrillKind::Even, 10);
       },
       false, 2},
      {"the window closed (or SIGTERM)",
       [](Recorder& r) {
         playDrill(r, false);
         r.windowClosed();
       },
       false, 2},
      // The record as the last write left it, then the next start.
      {"SIGKILL or a power cut", [](Recorder& r) { playDrill(r, false); }, false, 2},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.how);
    ASSERT_TRUE(
        db.runScript("DELETE FROM drimo.drills; DELETE FROM drimo.problems; "
                     "DELETE FROM drimo.wrong_digits",
                     cause_))
        << cause_;
    const recordtest::TempFolder computer;
    std::string cause;
    ASSERT_TRUE(makeFolder(computer.location().folder, cause)) << cause;
    for (int start = 0; start < 2; ++start) {
      Recorder r(computer.location(), errors);
      r.clock = recordtest::steppingClock();
      r.fillOutbox();
      r.start();
      if (start == 0) ending.end(r);
      r.flush();
    }
    ASSERT_TRUE(sender(computer.location().file(), pupilSettings())->sendRound().ok);
    Result drill = db.run(
        "SELECT finished, ended_ms > started_ms FROM drimo.drills ORDER BY started_ms LIMIT 1", {},
        cause);
    ASSERT_EQ(drill.rows(), 1) << cause;
    EXPECT_EQ(drill.text(0, 0), ending.finished ? "t" : "f");
    EXPECT_EQ(drill.text(0, 1), "t") << "ended after it started";
    // What the class page counts as answered.
    EXPECT_EQ(
        count("SELECT CASE WHEN d.finished THEN d.size ELSE (SELECT count(*) FROM drimo.problems a"
              " WHERE a.drill_id = d.id AND a.answer_ms IS NOT NULL) END FROM drimo.drills d "
              "ORDER BY started_ms LIMIT 1"),
        ending.answered);
  }
}

TEST_F(ServerOutboxTest, ATeachersComputerKeepsItsDrillsAndSaysSoOnce) {
  Settings teacher = pupilSettings();
  teacher.connection["user"] = addTeacher("outbox_teacher", "3-2");
  auto s = sender(folder.path() + "/records.sqlite3", teacher);
  for (int drill = 0; drill < 2; ++drill) {
    playDrill(*recorder);
    const Sender::Round round = s->sendRound();
    EXPECT_TRUE(round.ok) << round.fault;
    EXPECT_EQ(local("SELECT count(*) FROM outbox"), 0);
  }
  EXPECT_EQ(local("SELECT count(*) FROM drills"), 2);
  EXPECT_EQ(
      count("SELECT count(*) FROM drimo.drills") + count("SELECT count(*) FROM drimo.problems"), 0);
  const std::string said = errors.str();
  EXPECT_NE(said.find("is a teacher's: this computer's drills stay in its own record"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("teacher's"), said.rfind("teacher's")) << "said once: " << said;
}

TEST_F(ServerOutboxTest, ARowTheServerRefusesLeavesAloneAndTheRestArrives) {
  // An import from elsewhere can hold what the program never records; the
  // server's checks refuse it (as a NULL it would fail otherwise).
  playDrill(*recorder);
  playDrill(*recorder);
  std::string cause;
  ASSERT_TRUE(recorder->database()->exec(
      "UPDATE drills SET kind = 'NULL' WHERE id = (SELECT min(id) FROM drills);"
      "UPDATE problems SET divisor = 0 WHERE place = 3",
      cause))
      << cause;
  auto s = sender(folder.path() + "/records.sqlite3", pupilSettings());
  const Sender::Round round = s->sendRound();
  ASSERT_TRUE(round.ok) << round.fault;
  EXPECT_EQ(local("SELECT count(*) FROM outbox"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 4);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.wrong_digits"), 4);
  EXPECT_EQ(round.rows, 1 + 4 + 4);
  const std::string said = errors.str();
  EXPECT_NE(said.find("the server refused drill"), std::string::npos) << said;
  EXPECT_NE(said.find("problem 3"), std::string::npos) << said;
  EXPECT_NE(said.find("drill_kind"), std::string::npos) << said;
  Outbox outbox = *Outbox::open(folder.path() + "/records.sqlite3", cause);
  EXPECT_NE(outbox.state(cause)->lastFault.find("the server refused"), std::string::npos);
}

}  // namespace
}  // namespace records::server::testing
