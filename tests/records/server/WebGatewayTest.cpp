// The schema's part for the web server: its login role may become the
// program's pupils and teachers (and, through them, their groups, which see
// no one's rows), reads nothing itself, and
// cards are managed by the administrator or a teacher of the pupil's class.
#include <libpq-fe.h>

#include <memory>

#include "ServerFixture.h"

namespace records::server::testing {
namespace {

class ServerWebGatewayTest : public ServerTest {
 protected:
  std::string addWebRole(const std::string& name) {
    roles_.push_back(name);
    const std::unique_ptr<char, void (*)(void*)> hashed(
        PQencryptPasswordConn(db.handle(), "not-used", name.c_str(), nullptr), PQfreemem);
    std::string cause;
    EXPECT_TRUE(
        db.run("SELECT drimo.add_web_role($1, $2)", {name, std::string(hashed.get())}, cause).ok())
        << cause;
    return name;
  }
  // Whether the statements all succeed on the connection, in one
  // transaction taken back after.
  static bool runs(Connection& connection, std::initializer_list<std::string> statements) {
    std::string cause;
    bool ok = connection.run("BEGIN", {}, cause).ok();
    for (const std::string& sql : statements) ok = ok && connection.run(sql, {}, cause).ok();
    connection.run("ROLLBACK", {}, cause);
    return ok;
  }
};

TEST_F(ServerWebGatewayTest, TheWebRoleBecomesPupilsAndTeachersAndSeesNothingOfItsOwn) {
  const std::string pupil = addPupil("taro", "3-2");
  const std::string teacher = addTeacher("yamada", "3-2");
  Connection web = as(addWebRole("srv_web"));
  ASSERT_TRUE(web);
  for (const char* table : {"drills", "pupils", "login_cards", "web_sessions", "login_failures"})
    EXPECT_FALSE(runs(web, {std::string("SELECT count(*) FROM drimo.") + table})) << table;
  for (const std::string& person : {pupil, teacher})
    EXPECT_TRUE(
        runs(web, {"SET LOCAL ROLE " + quoted(person), "SELECT count(*) FROM drimo.drills"}))
        << person;
  EXPECT_FALSE(runs(web, {"SET LOCAL ROLE postgres"}));
  // The groups are reached through their members, and see nobody's rows.
  ASSERT_TRUE(runs(web, {"SET LOCAL ROLE " + quoted(pupil),
                         "INSERT INTO drimo.drills (id, kind, size, started_ms, started_offset, "
                         "finished) VALUES (1, 'even', 10, 1765000000000, 540, false)",
                         "SET LOCAL ROLE drimo_teacher", "SET LOCAL ROLE drimo_pupil",
                         "DO $$ BEGIN IF (SELECT count(*) FROM drimo.drills) + (SELECT count(*) "
                         "FROM drimo.pupils) > 0 THEN RAISE 'seen'; END IF; END $$"}));
  // Not a function of the administrator's either.
  EXPECT_FALSE(runs(web, {"SELECT drimo.add_pupil('srv_intruder', '3-2')"}));
  EXPECT_FALSE(runs(web, {"SELECT drimo.revoke_card('" + pupil + "')"}));
  // A pupil removed is no longer the gateway's to become.
  std::string cause;
  ASSERT_TRUE(db.run("SELECT drimo.remove_pupil($1)", {pupil}, cause).ok()) << cause;
  EXPECT_FALSE(runs(web, {"SET LOCAL ROLE " + quoted(pupil)}));
}

TEST_F(ServerWebGatewayTest, CardsAreTheAdministratorsAndTheClassTeachers) {
  const std::string own = addPupil("taro", "3-2");
  const std::string other = addPupil("jiro", "3-1");
  const std::string teacher = addTeacher("yamada", "3-2");
  const std::string issue = "SELECT drimo.issue_card($1, '\\x00', '\\x01', 20000)";
  std::string cause;
  const Result first = db.run(issue, {own}, cause);
  ASSERT_TRUE(first.ok()) << cause;
  Connection asTeacher = as(teacher);
  const Result again = asTeacher.run(issue, {own}, cause);
  ASSERT_TRUE(again.ok()) << cause;
  EXPECT_EQ(again.integer(0, 0), first.integer(0, 0)) << "a new card keeps the pupil's number";
  EXPECT_FALSE(asTeacher.run(issue, {other}, cause).ok());
  EXPECT_FALSE(as(other).run(issue, {other}, cause).ok());
  EXPECT_FALSE(asTeacher.run("SELECT drimo.end_sessions($1)", {other}, cause).ok());
  EXPECT_TRUE(asTeacher.run("SELECT drimo.revoke_card($1)", {own}, cause).ok()) << cause;
  EXPECT_EQ(count("SELECT count(*) FROM drimo.login_cards WHERE revoked IS NOT NULL"), 1);
}

}  // namespace
}  // namespace records::server::testing
