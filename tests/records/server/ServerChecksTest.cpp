// What the server refuses whoever asks: rows a pupil forges by hand with its
// own role (each broken one way, against one that is right), roles that
// add-pupil and add-teacher must not take, and the checks added to a server
// that already holds rows from before them.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace records::server::testing {
namespace {

// PostgreSQL's SQLSTATE for check_violation. Expecting it, rather than any failure, shows that a
// CHECK refused the row, not a permission or syntax error.
constexpr const char* CheckViolation = "23514";

class ServerChecksTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The base may skip the test or fail a fatal assertion; adding a pupil then would have no
    // server to run against.
    if (IsSkipped() || HasFatalFailure()) return;
    pupil = addPupil("checked", "3-2");
  }

  // A drill as the program records it, with one column replaced.
  static std::string drill(const std::string& column = {}, const std::string& value = {}) {
    // The defaults form a consistent finished drill: it ends after it starts, and its results are
    // all set.
    return row("drills",
               {{"id", "1"},
                {"kind", "'even'"},
                {"size", "10"},
                {"started_ms", "1797487200000"},
                {"started_offset", "540"},
                {"ended_ms", "1797487500000"},
                {"ended_offset", "540"},
                {"finished", "true"},
                {"first_try", "9"},
                {"mistakes", "1"},
                {"rate", "90"},
                {"seconds", "300"}},
               column, value);
  }
  static std::string problem(const std::string& column = {}, const std::string& value = {}) {
    // The defaults hold 58 = 7 × 8 + 2, so the one-column edits below (dividend 59, remainder 7)
    // each break that fact alone.
    return row("problems",
               {{"drill_id", "1"},
                {"place", "1"},
                {"dividend", "58"},
                {"divisor", "7"},
                {"quotient", "8"},
                {"remainder", "2"},
                {"shown_ms", "1797487230000"},
                {"first_try", "true"},
                {"answer_ms", "4000"}},
               column, value);
  }
  static std::string wrongDigit(const std::string& column = {}, const std::string& value = {}) {
    return row("wrong_digits",
               {{"drill_id", "1"},
                {"place", "1"},
                {"seq", "1"},
                {"cell", "'quotient'"},
                {"digit", "5"},
                {"at_ms", "1500"}},
               column, value);
  }

  // Lists every column. The one named by column gets value verbatim as SQL, so a value must be a
  // literal such as a quoted string or NULL. An empty or unknown column leaves the row unchanged.
  static std::string row(const std::string& table,
                         const std::vector<std::pair<std::string, std::string>>& columns,
                         const std::string& column, const std::string& value) {
    std::string names, values;
    for (const auto& [name, v] : columns) {
      names += (names.empty() ? "" : ", ") + name;
      values += (values.empty() ? "" : ", ") + (name == column ? value : v);
    }
    // Tables are qualified with the drimo schema, so no search_path is needed.
    return "INSERT INTO drimo." + table + " (" + names + ") VALUES (" + values + ")";
  }

  std::string pupil;
};

TEST_F(ServerChecksTest, RowsNoDrillCanMakeAreRefused) {
  // Each forged statement differs from a valid row in exactly one column.
  const std::string forged[] = {
      drill("kind", "'zzz'"),
      drill("size", "2147483647"),
      drill("size", "0"),
      drill("id", "-5"),
      drill("started_ms", "-654500000000000"),  // the year −18774
      drill("started_ms", "9000000000000000"),
      drill("started_offset", "100000"),
      drill("ended_ms", "1797487100000"),  // before its start
      drill("ended_ms", "NULL"),           // finished, yet never ended
      drill("ended_offset", "NULL"),
      drill("first_try", "11"),
      drill("rate", "101"),
      drill("seconds", "-1"),
      drill("mistakes", "-3"),
      problem("divisor", "0"),
      problem("divisor", "10"),
      problem("quotient", "10"),
      problem("remainder", "7"),
      problem("dividend", "59"),
      problem("place", "0"),
      problem("place", "101"),
      problem("shown_ms", "0"),
      problem("answer_ms", "-1"),
      wrongDigit("cell", "'dividend'"),
      wrongDigit("digit", "10"),
      wrongDigit("seq", "0"),
      wrongDigit("at_ms", "-1"),
  };
  // Inserts are made under the pupil's own role, so refusals come from the checks and not from
  // missing rights.
  Connection as = this->as(pupil);
  std::string cause;
  for (const std::string& sql : forged) {
    const Result result = as.run(sql, {}, cause);
    EXPECT_FALSE(result.ok()) << sql;
    EXPECT_EQ(result.state(), CheckViolation) << sql << ": " << result.error();
  }
  // Sums the rows of all three tables to show that no forged row got in.
  EXPECT_EQ(count("SELECT (SELECT count(*) FROM drimo.drills) + (SELECT count(*) FROM "
                  "drimo.problems) + (SELECT count(*) FROM drimo.wrong_digits)"),
            0);

  // A problem beyond its drill's size is refused whichever of the two comes first.
  ASSERT_TRUE(as.run(problem("place", "11"), {}, cause).ok()) << cause;
  // Drill 1 has size 10, but a problem at place 11 already waits for it, so the drill itself is
  // refused.
  Result late = as.run(drill(), {}, cause);
  EXPECT_EQ(late.state(), CheckViolation) << late.error();
  ASSERT_TRUE(as.run(drill("id", "2"), {}, cause).ok()) << cause;
  // In "2, 1, 58, …" the first character of "1, 58" becomes "11", giving place 11 under drill 2,
  // which has size 10.
  Result beyond = as.run(
      problem("drill_id", "2").replace(problem("drill_id", "2").find("1, 58"), 1, "11"), {}, cause);
  EXPECT_EQ(beyond.state(), CheckViolation) << beyond.error();

  // The rows the program makes are taken, at their bounds too.
  for (const std::string& sql :
       {problem(), wrongDigit(), problem("place", "10"), drill("id", "3"),
        drill("id", "4").replace(drill("id", "4").find("10, 1797"), 2, "100"),
        problem("drill_id", "3")
            .replace(problem("drill_id", "3").find("58, 7, 8, 2"), 11, "0, 9, 0, 0")})
    EXPECT_TRUE(as.run(sql, {}, cause).ok()) << sql << ": " << cause;
}

TEST_F(ServerChecksTest, AddingPeopleRefusesRolesThatWouldGiveAwayTheSchool) {
  std::string cause;
  // An ASSERT inside this lambda returns only from the lambda, not from the test.
  const auto make = [&](const std::string& role, const std::string& options) {
    roles_.push_back(role);
    ASSERT_TRUE(db.run("CREATE ROLE " + quoted(role) + " " + options, {}, cause).ok()) << cause;
  };
  // Each role is shaped to trip one refusal below: superuser, CREATEROLE and BYPASSRLS count as
  // administrators; srv_member belongs to srv_staff; srv_staff has a member; srv_owner owns a
  // table.
  make("srv_admin", "LOGIN SUPERUSER");
  make("srv_maker", "LOGIN CREATEROLE");
  make("srv_bypass", "LOGIN BYPASSRLS");
  make("srv_member", "LOGIN");
  make("srv_staff", "NOLOGIN");
  ASSERT_TRUE(db.run("GRANT srv_staff TO srv_member", {}, cause).ok()) << cause;
  make("srv_owner", "LOGIN");
  ASSERT_TRUE(db.runScript(
      "CREATE TABLE public.owned (x int); ALTER TABLE public.owned OWNER TO srv_owner", cause))
      << cause;
  // Gives a role that is already a teacher, for the add_pupil case that must refuse it.
  const std::string teacher = addTeacher("teacher", "3-2");

  struct Case {
    const char* function;
    std::string name;
    const char* says;
  };
  // The long names: "srv_" plus 60 bytes is 64, and "srv_" plus 21 kana at 3 bytes each in UTF-8
  // is 67, both over 63.
  const Case cases[] = {
      {"drimo.add_pupil", "srv_admin", "is an administrator"},
      {"drimo.add_teacher", "srv_maker", "is an administrator"},
      {"drimo.add_pupil", "srv_bypass", "is an administrator"},
      {"drimo.add_teacher", "drimo_pupil", "is a group role"},
      {"drimo.add_pupil", "drimo_teacher", "is a group role"},
      {"drimo.add_pupil", "pg_read_all_data", "is a group role"},
      {"drimo.add_teacher", pupil, "is already a pupil"},
      {"drimo.add_pupil", teacher, "is already a teacher"},
      {"drimo.add_pupil", "srv_member", "is a member of other roles"},
      {"drimo.add_pupil", "srv_staff", "other roles are members"},
      {"drimo.add_teacher", "srv_owner", "owns tables"},
      {"drimo.add_pupil", "srv_" + std::string(60, 'x'), "at most 63 bytes"},
      {"drimo.add_pupil", "srv_たろうたろうたろうたろうたろうたろうたろう",
       "21 Japanese characters"},
      {"drimo.add_pupil", "srv_a\nb", "one line"},
  };
  for (const Case& k : cases) {
    // The name goes in as $1, so names with a newline or kana reach the function without the test
    // quoting them.
    const Result result =
        db.run("SELECT " + std::string(k.function) + "($1, '3-2')", {k.name}, cause);
    EXPECT_FALSE(result.ok()) << k.name;
    EXPECT_NE(result.message().find(k.says), std::string::npos)
        << k.name << ": " << result.message();
    // The message must stay one line even when the name itself holds a newline.
    EXPECT_EQ(result.message().find('\n'), std::string::npos) << "one line";
  }
  // None of them got anything of the program's.
  EXPECT_EQ(count("SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                  "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname LIKE 'drimo_%' "
                  "AND r.rolname NOT IN ('srv_checked', 'srv_teacher')"),
            0);
  // Only the fixture's pupil and the teacher added above are people of the program.
  EXPECT_EQ(
      count("SELECT count(*) FROM drimo.pupils") + count("SELECT count(*) FROM drimo.teachers"), 2);
  // A role of a person's own, and a pupil added again to move it, are taken.
  make("srv_existing", "LOGIN");
  // An existing login role of the person's own is taken as a pupil.
  EXPECT_TRUE(db.run("SELECT drimo.add_pupil('srv_existing', '4-1')", {}, cause).ok()) << cause;
  // Adding the same pupil again with another class moves it, which leaves two pupils in 4-1.
  EXPECT_TRUE(db.run("SELECT drimo.add_pupil($1, '4-1')", {pupil}, cause).ok()) << cause;
  EXPECT_EQ(count("SELECT count(*) FROM drimo.pupils WHERE class = '4-1'"), 2);
}

TEST_F(ServerChecksTest, AServerFromBeforeTheChecksGetsThemKeepingItsRows) {
  // As the previous version left it: no checks, and a forged row already in.
  std::string cause;
  // Drops every check constraint in drimo except classes_name_check, so the schema is as it was
  // before the checks.
  ASSERT_TRUE(db.runScript(
      "DO $$ DECLARE c record; BEGIN FOR c IN SELECT conrelid::regclass AS t, conname FROM "
      "pg_constraint WHERE contype = 'c' AND connamespace = 'drimo'::regnamespace AND conname "
      "<> 'classes_name_check' LOOP EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.t, "
      "c.conname); END LOOP; END $$;",
      cause))
      << cause;
  // Only classes_name_check remains.
  ASSERT_EQ(count("SELECT count(*) FROM pg_constraint WHERE connamespace = 'drimo'::regnamespace "
                  "AND contype = 'c'"),
            1);
  Connection as = this->as(pupil);
  // With no checks in place, a problem with divisor 0 goes in; it stays as the old row that breaks
  // a check.
  ASSERT_TRUE(as.run(problem("divisor", "0"), {}, cause).ok()) << cause;
  ASSERT_TRUE(as.run(drill(), {}, cause).ok()) << cause;

  // Running the schema script over existing rows must add the checks without failing on the old
  // row.
  ASSERT_TRUE(db.runScript(serverSchemaSql(), cause)) << cause;
  // Every check is there; only the one the old row breaks is left unvalidated.
  EXPECT_EQ(count("SELECT count(*) FROM pg_constraint WHERE connamespace = 'drimo'::regnamespace "
                  "AND contype = 'c' AND convalidated"),
            11);
  // The unvalidated check is problem_fact; the other 11 are validated, for 12 in all.
  EXPECT_EQ(
      count(
          "SELECT count(*) FROM pg_constraint WHERE conname = 'problem_fact' AND NOT convalidated"),
      1);
  // The old row is kept, not deleted.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 1);
  // The replace turns "1, 1, 58" into "1, 2, 58", giving place 2 with divisor 10. It is refused
  // because an unvalidated constraint still checks new rows.
  EXPECT_EQ(
      as.run(problem("divisor", "10").replace(problem().find("1, 1, 58"), 4, "1, 2"), {}, cause)
          .state(),
      CheckViolation);
  // And running it again changes nothing.
  ASSERT_TRUE(db.runScript(serverSchemaSql(), cause)) << cause;
  // A second run adds no duplicate constraints: the count stays at 12.
  EXPECT_EQ(count("SELECT count(*) FROM pg_constraint WHERE connamespace = 'drimo'::regnamespace "
                  "AND contype = 'c'"),
            12);
}

}  // namespace
}  // namespace records::server::testing
