// What the server lets each role do, enforced by the server itself: a
// table of statements run as pupils and teachers of two classes, each with
// the rows it must see or the refusal it must meet.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace records::server::testing {
namespace {

// Fixture with two classes: a, b and teacher t in 3-2, and c and teacher u in 4-1, where each
// pupil starts with one drill, one problem and one wrong digit of its own.
class ServerRightsTest : public ServerTest {
 protected:
  // On return there are 3 drills, 3 problems and 3 wrong digits, one of each per pupil, which the
  // counts in the tests below start from.
  void SetUp() override {
    ServerTest::SetUp();
    // When the base setup skipped or failed there is no server to add roles to, so every later
    // step would only add failures.
    if (IsSkipped() || HasFatalFailure()) return;
    a = addPupil("a", "3-2");
    b = addPupil("b", "3-2");
    c = addPupil("c", "4-1");
    t = addTeacher("t", "3-2");
    u = addTeacher("u", "4-1");
    // Each pupil sends one drill with one problem and one wrong digit.
    for (const std::string& pupil : {a, b, c}) {
      // The local name `as` hides the member from its own declarator on, so the member is reached
      // through `this`.
      Connection as = this->as(pupil);
      std::string cause;
      // The three inserts go in one transaction under the pupil's own role, and all use drill id
      // 1, so setup expects the server to take the same id from different pupils; a failure ends
      // SetUp here.
      ASSERT_TRUE(as.pipeline({{{}, "BEGIN", {}},
                               {{}, Insert::Drill, {"1"}},
                               {{}, Insert::Problem, {"1"}},
                               {{}, Insert::WrongDigit, {"1"}},
                               {{}, "COMMIT", {}}},
                              cause))
          << pupil << ": " << cause;
    }
  }

  // None of these statements names the pupil column; $1 is the drill id, and the problem and wrong
  // digit both point at place 1 of that drill.
  struct Insert {
    static constexpr const char* Drill =
        "INSERT INTO drimo.drills (id, kind, size, started_ms, started_offset, ended_ms, "
        "ended_offset, finished, first_try) "
        "VALUES ($1, 'even', 10, 1797487200000, 540, 1797487500000, 540, true, 9)";
    static constexpr const char* Problem =
        "INSERT INTO drimo.problems (drill_id, place, dividend, divisor, quotient, remainder, "
        "shown_ms) VALUES ($1, 1, 6, 3, 2, 0, 1797487230000)";
    static constexpr const char* WrongDigit =
        "INSERT INTO drimo.wrong_digits (drill_id, place, seq, cell, digit, at_ms) "
        "VALUES ($1, 1, 1, 'quotient', 3, 100)";
  };

  // The names that addPupil and addTeacher return, which the short names a to u in the cases map
  // onto.
  std::string a, b, c, t, u;
};

// No count can be negative, so -1 cannot be mistaken for a row count.
constexpr int Refused = -1;

struct Case {
  const char* who;  // a, b, c (pupils), t, u (teachers)
  std::string sql;
  // For an INSERT with no RETURNING the server sends no rows, which the test reads as 0.
  int rows;                      // the count the statement returns, or Refused
  std::vector<std::string> values = {};  // the roles $1, $2 name: a, b, …
};

// The cases run in order on connections kept open, so a's own insert early on is still there for
// t's DISTINCT count and for the totals at the end.
TEST_F(ServerRightsTest, EachRoleReachesOnlyWhatIsItsOwn) {
  // Unlike Insert::Problem this names the pupil column, so binding $1 to another role tries to
  // write in that role's name.
  const std::string otherPupil =
      "(pupil, drill_id, place, dividend, divisor, quotient, remainder, "
      "shown_ms) VALUES ($1, 1, 2, 6, 3, 2, 0, 1797487230000)";
  // Worked counts: t sees 2 drills (a and b in 3-2), u sees 1 (c), and a sees only its own 1 of
  // the 3.
  const Case cases[] = {
      // A pupil reads its own rows and no one else's.
      {"a", "SELECT count(*) FROM drimo.drills", 1},
      {"a", "SELECT count(*) FROM drimo.drills WHERE pupil = $1", 0, {"b"}},
      {"a", "SELECT count(*) FROM drimo.problems", 1},
      {"a", "SELECT count(*) FROM drimo.wrong_digits", 1},
      {"a", "SELECT count(*) FROM drimo.pupils", 1},
      {"a", "SELECT count(*) FROM drimo.teachers", 0},
      {"a", "SELECT count(*) FROM drimo.classes", 1},
      // … inserts its own, never in another's name …
      {"a",
       "INSERT INTO drimo.problems (drill_id, place, dividend, divisor, quotient, remainder, "
       "shown_ms) VALUES (1, 2, 6, 3, 2, 0, 1797487230000)",
       0},
      {"a", "INSERT INTO drimo.problems " + otherPupil, Refused, {"b"}},
      // … and changes nothing once sent, its own or another's.
      {"a", "UPDATE drimo.drills SET size = 20 WHERE pupil = $1", Refused, {"a"}},
      {"a", "UPDATE drimo.drills SET size = 20 WHERE pupil = $1", Refused, {"b"}},
      {"a", "DELETE FROM drimo.drills WHERE pupil = $1", Refused, {"a"}},
      {"a", "DELETE FROM drimo.problems WHERE pupil = $1", Refused, {"b"}},
      {"a", "TRUNCATE drimo.wrong_digits", Refused},
      {"a", "UPDATE drimo.pupils SET class = '4-1' WHERE role = $1", Refused, {"a"}},
      {"a", "INSERT INTO drimo.teachers (role, class) VALUES ($1, '3-2')", Refused, {"a"}},
      {"a", "SELECT drimo.add_pupil('srv_x', '3-2')", Refused},
      {"a", "CREATE TABLE drimo.mine (x int)", Refused},
      // A teacher reads its class, not the other, and writes nothing.
      {"t", "SELECT count(*) FROM drimo.drills", 2},
      {"t", "SELECT count(DISTINCT pupil) FROM drimo.problems", 2},
      {"t", "SELECT count(*) FROM drimo.wrong_digits WHERE pupil = $1", 1, {"b"}},
      {"t", "SELECT count(*) FROM drimo.pupils", 2},
      {"t", "SELECT count(*) FROM drimo.teachers", 1},
      {"u", "SELECT count(*) FROM drimo.drills", 1},
      {"u", "SELECT count(*) FROM drimo.drills WHERE pupil IN ($1, $2)", 0, {"a", "b"}},
      {"u", "SELECT count(*) FROM drimo.pupils WHERE class = '3-2'", 0},
      {"t", "INSERT INTO drimo.problems " + otherPupil, Refused, {"b"}},
      {"t", "UPDATE drimo.drills SET size = 20", Refused},
      {"t", "DELETE FROM drimo.wrong_digits", Refused},
      {"t", "INSERT INTO drimo.teachers (role, class) VALUES (current_user, '4-1')", Refused},
      {"t", "SELECT drimo.add_teacher('srv_y', '4-1')", Refused},
      {"t", "SELECT drimo.set_password($1, 'SCRAM-SHA-256$x')", Refused, {"a"}},
  };
  const std::map<std::string, std::string> roles = {{"a", a}, {"b", b}, {"c", c}, {"t", t}, {"u", u}};
  // One connection per role, opened once before the cases and reused by each of them.
  std::map<std::string, Connection> connections;
  for (const auto& [who, role] : roles) connections[who] = as(role);
  for (const Case& k : cases) {
    std::string cause;
    Connection& connection = connections[k.who];
    std::vector<std::optional<std::string>> values;
    // Short names become role names through roles; an unknown short name would throw from at().
    for (const std::string& who : k.values) values.push_back(roles.at(who));
    const Result result = connection.run(k.sql, values, cause);
    // Placed after the run, so it labels only the expectations below it.
    SCOPED_TRACE(std::string(k.who) + ": " + k.sql);
    if (k.rows == Refused) {
      // A refusal may come from a missing privilege or from a row-level security policy turning
      // the row away, and either message is accepted.
      EXPECT_FALSE(result.ok());
      EXPECT_TRUE(result.error().find("permission denied") != std::string::npos ||
                  result.error().find("row-level security") != std::string::npos)
          << result.error();
    } else {
      ASSERT_TRUE(result.ok()) << result.error() << cause;
      // A count query returns one row holding the number; an INSERT returns none and reads as 0,
      // which is why a's own insert expects 0.
      const std::int64_t rows = result.rows() == 1 ? result.integer(0, 0) : 0;
      EXPECT_EQ(rows, k.rows);
    }
  }
  // Nothing the refusals tried got through.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills WHERE size = 10"), 3);
  // 4 is the 3 from SetUp plus a's one allowed insert; the other totals show that no update,
  // delete, truncate or teacher insert took effect.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 4);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.wrong_digits"), 3);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.teachers"), 2);
}

TEST_F(ServerRightsTest, NamesWithQuotesAndSqlAreStoredAsText) {
  // Both the pupil name and the class carry quotes and SQL text, and either one could end a
  // statement early if it were pasted into SQL.
  const std::string name = addPupil("Robert'); DROP TABLE drimo.drills;--\"x", "3-2\"; --");
  // The role is stored under the name with srv_ in front; the doubled quote is only the escaping
  // of the SQL literal.
  EXPECT_EQ(count("SELECT count(*) FROM pg_roles WHERE rolname = 'srv_Robert''); DROP TABLE "
                  "drimo.drills;--\"x'"),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.classes WHERE name = '3-2\"; --'"), 1);
  Connection pupil = as(name);
  std::string cause;
  ASSERT_TRUE(pupil.run(Insert::Drill, {"7"}, cause).ok()) << cause;
  Result mine = pupil.run("SELECT pupil FROM drimo.drills", {}, cause);
  ASSERT_EQ(mine.rows(), 1) << cause;
  EXPECT_EQ(mine.text(0, 0), name);
  // 3 drills from SetUp plus this one, so drimo.drills is still there.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 4);
}

TEST_F(ServerRightsTest, InitRunsAgainWithoutChangingAnything) {
  // Taken before the schema script runs again, so a second run that added or dropped policies
  // would change this count.
  const std::int64_t policies = count("SELECT count(*) FROM pg_policies WHERE schemaname = 'drimo'");
  std::string cause;
  ASSERT_TRUE(db.runScript(serverSchemaSql(), cause)) << cause;
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 3);
  EXPECT_EQ(count("SELECT count(*) FROM pg_policies WHERE schemaname = 'drimo'"), policies);
  // A pupil added again with another class moves there.
  addPupil("a", "4-1");
  // 2 is c plus a, which has moved out of 3-2.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.pupils WHERE class = '4-1'"), 2);
}

}  // namespace
}  // namespace records::server::testing
