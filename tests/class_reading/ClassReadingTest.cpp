// What a teacher reads of a class, against a real PostgreSQL server given as
// DRIMO_TEST_PG (a superuser's connection string to a throw-away cluster;
// skipped without it). Each run makes a database of its own with the
// server's schema: a pupil's figures counted by the server are those its own
// computer counts from the same drills (a small record with its day edges,
// its rows in either order of arrival; a seeded history loaded in bulk), and
// a class shows its own pupils only, to its teacher too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "records/HandMadeRecord.h"
#include "records/Progress.h"
#include "records/RecordFile.h"
#include "records/server/ClassReading.h"
#include "records/server/ServerSchema.h"
#include "tools/ServerRows.h"

namespace {

using namespace handmade;

using records::server::Connection;

const char* adminConninfo() { return std::getenv("DRIMO_TEST_PG"); }

std::string databaseName() { return "drimo_test_view_" + std::to_string(::getpid()); }

// Later keywords of a connection string win over earlier ones.
std::string conninfoAs(const std::string& user) {
  std::string conninfo = std::string(adminConninfo()) + " dbname=" + databaseName();
  return user.empty() ? conninfo : conninfo + " user=" + user;
}

Connection open(const std::string& conninfo) {
  std::string cause;
  const auto parameters = Connection::parse(conninfo, cause);
  Connection connection = parameters ? Connection::open(*parameters, cause) : Connection();
  EXPECT_TRUE(connection) << cause;
  return connection;
}

Connection connectAs(const std::string& user = {}) { return open(conninfoAs(user)); }

bool exec(Connection& c, const std::string& sql, const std::vector<std::string>& values = {}) {
  std::string cause;
  const records::server::Result result = c.run(sql, {values.begin(), values.end()}, cause);
  EXPECT_TRUE(result.ok()) << sql << ": " << cause << result.error();
  return result.ok();
}

constexpr const char* Teacher = "view_teacher";

const records::ProgressPeriod& period(const char* caption) {
  for (const auto& p : records::ProgressPeriods)
    if (std::string(p.caption) == caption) return p;
  throw std::runtime_error(caption);
}

// Every figure of the page, one line each, so that a difference reads plainly.
std::string describe(const records::ProgressFigures& f) {
  std::ostringstream out;
  out << records::isoDay(f.first) << " to " << records::isoDay(f.last) << ": " << f.drills
      << " drills, " << f.problems << " problems, " << f.seconds << " s\n";
  for (const auto& s : f.practice)
    if (s.drills > 0) out << "practice " << records::isoDay(s.start) << ' ' << s.drills << ' ' << s.problems << ' ' << s.seconds << '\n';
  for (const auto& line : f.trend)
    for (const auto& p : line.points)
      out << "trend " << line.kind << ' ' << records::isoDay(p.start) << ' ' << p.problems << ' '
          << p.firstTry << ' ' << p.seconds << '\n';
  for (const auto& c : f.facts)
    out << "fact " << c.dividend << '/' << c.divisor << ' ' << c.missed << " of " << c.shown << '\n';
  for (const auto& m : f.mostMissed)
    out << "most missed " << m.fact.dividend << '/' << m.fact.divisor << ' ' << m.lastMissed << '\n';
  return out.str();
}

class ClassReading : public ::testing::Test {
 protected:
  // One database for the suite: the schema, the teacher of 3-2, a class of
  // two (the small record's pupil and one with a quote in its name who has
  // done nothing), another class with the same drills, and a seeded
  // history's pupil.
  static void SetUpTestSuite() {
    if (!adminConninfo()) return;
    Connection admin = open(adminConninfo());
    ASSERT_TRUE(admin);
    exec(admin, "DROP DATABASE IF EXISTS " + databaseName() + " WITH (FORCE)");
    ASSERT_TRUE(exec(admin, "CREATE DATABASE " + databaseName()));
    Connection db = connectAs();
    std::string cause;
    ASSERT_TRUE(db.runScript(records::server::serverSchemaSql(), cause)) << cause;
    ASSERT_TRUE(exec(db, "SELECT drimo.add_teacher($1, '3-2')", {Teacher}));

    tools::ServerRows rows(conninfoAs({}), cause);
    ASSERT_TRUE(rows.connected()) << cause;
    using Arrival = tools::ServerRows::Arrival;
    struct Pupil {
      const char* name;
      const char* className;
      bool practised;
      Arrival arrival;
    };
    const Pupil pupils[] = {
        {"view_small", "3-2", true, Arrival::ProblemsFirst},  // as the outbox sends them
        {"view_o'hara", "3-2", false, Arrival::ProblemsFirst},
        {"view_other", "3-1", true, Arrival::DrillsFirst},
        {"view_drills_first", "3-3", true, Arrival::DrillsFirst},
    };
    for (const Pupil& pupil : pupils) {
      ASSERT_TRUE(rows.beginPupil(pupil.name, pupil.className, cause)) << cause;
      if (pupil.practised) rows.add(smallRecordEvents());
      ASSERT_TRUE(rows.endPupil(pupil.arrival, cause)) << cause;
    }
    const std::string command =
        std::string(DRIMO_MAKE_HISTORY_EXE) + " --server '" + conninfoAs({}) +
        "' --class 4-1 --pupils 1 --days 45 --seed 7 --ending 2017-02-14 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  static void TearDownTestSuite() {
    if (!adminConninfo()) return;
    {
      Connection db = connectAs();
      exec(db, std::string("DROP OWNED BY ") + Teacher);
    }
    Connection admin = open(adminConninfo());
    exec(admin, "DROP DATABASE IF EXISTS " + databaseName() + " WITH (FORCE)");
    exec(admin, std::string("DROP ROLE IF EXISTS ") + Teacher);
  }

  void SetUp() override {
    if (!adminConninfo()) GTEST_SKIP() << "no server: set DRIMO_TEST_PG to a superuser's connection string";
  }

  TempFolder folder_;
};

TEST_F(ClassReading, APupilsFiguresAreThoseOfItsOwnComputer) {
  // The small record: drills either side of a period's first midnight, one
  // over a month's end left unfinished, one kept in UTC; its problems sent
  // before their drills and after them.
  auto small = records::openRecordFile(folder_.path() + "/small.sqlite3", 1000, {0, Japan});
  std::string cause;
  ASSERT_TRUE(small.db && writeSmallRecord(*small.db, cause)) << cause;
  // The seeded history, 45 days, as the class's first pupil has it.
  const std::string historyFile = folder_.path() + "/history.sqlite3";
  ASSERT_EQ(std::system((std::string(DRIMO_MAKE_HISTORY_EXE) + " " + historyFile +
                         " --days 45 --seed 7 --ending 2017-02-14 > /dev/null")
                            .c_str()),
            0);
  auto history = records::openRecordFile(historyFile, 1000, {0, Japan});
  ASSERT_TRUE(history.db) << history.cause;

  struct Case {
    const char* pupil;
    records::Database& local;
    records::Moment today;
  };
  const Case cases[] = {
      {"view_small", *small.db, smallRecordToday()},
      {"view_drills_first", *small.db, smallRecordToday()},
      {"4-1-01", *history.db, {1'487'062'800'000LL, Japan}},  // the history's last evening
  };
  Connection server = connectAs();
  for (const Case& c : cases)
    for (const records::ProgressPeriod& p : records::ProgressPeriods) {
      SCOPED_TRACE(std::string(c.pupil) + ", " + p.caption);
      const auto local = records::readProgress(c.local, p, c.today, cause);
      ASSERT_TRUE(local) << cause;
      const auto read = records::server::readPupilProgress(server, c.pupil, p, c.today, cause);
      ASSERT_TRUE(read) << cause;
      EXPECT_GT(local->drills, 0);
      EXPECT_EQ(describe(*read), describe(*local));
    }
}

TEST_F(ClassReading, AClassShowsItsOwnPupilsOnlyToAdministratorAndTeacher) {
  using Row = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t, std::optional<int>>;
  // The small record's four weeks: the drills of 2-4 (2 problems, 1 right
  // at once, 30 s), of 2-28 left after 2 answers (2 minutes) and of 3-3
  // kept in UTC (1 problem, missed, 10 s); the evening of 2-3 is outside.
  const std::vector<Row> expected = {Row{"view_o'hara", 0, 0, 0, std::nullopt},
                                     Row{"view_small", 3, 5, 160, 33}};
  std::string cause;
  Connection admin = connectAs();
  const auto pupilsOwn =
      records::server::readPupilProgress(admin, "view_small", period("4週間"), smallRecordToday(), cause);
  ASSERT_TRUE(pupilsOwn) << cause;

  for (const char* who : {"", Teacher}) {
    SCOPED_TRACE(*who ? who : "administrator");
    Connection server = connectAs(who);
    const auto figures =
        records::server::readClass(server, "3-2", period("4週間"), smallRecordToday(), cause);
    ASSERT_TRUE(figures) << cause;
    std::vector<Row> rows;
    for (const auto& p : figures->pupils)
      rows.emplace_back(p.pupil, p.drills, p.problems, p.seconds, p.ratePercent());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(records::isoDay(figures->first), "2026-02-04");
    // The class's facts are its one practising pupil's: the other class's
    // pupil did the same drills and adds nothing.
    records::ProgressFigures facts;
    facts.facts = figures->facts;
    records::ProgressFigures own;
    own.facts = pupilsOwn->facts;
    EXPECT_EQ(describe(facts), describe(own));
    EXPECT_FALSE(figures->facts.empty());
  }

  Connection teacher = connectAs(Teacher);
  const auto other = records::server::readClass(teacher, "3-1", period("全部"), smallRecordToday(), cause);
  ASSERT_TRUE(other) << cause;
  EXPECT_TRUE(other->pupils.empty());
  EXPECT_TRUE(other->facts.empty());
  EXPECT_EQ(records::server::readableClasses(teacher, cause), std::vector<std::string>{"3-2"});
  EXPECT_EQ(records::server::readableClasses(admin, cause),
            (std::vector<std::string>{"3-1", "3-2", "3-3", "4-1"}));
}

TEST_F(ClassReading, AFailedReadSaysWhy) {
  // A connection the server has ended meanwhile.
  Connection server = connectAs();
  std::string cause;
  server.run("SELECT pg_terminate_backend(pg_backend_pid())", {}, cause);
  cause.clear();
  EXPECT_FALSE(records::server::readClass(server, "3-2", period("4週間"), smallRecordToday(), cause));
  EXPECT_FALSE(cause.empty());
}

}  // namespace
