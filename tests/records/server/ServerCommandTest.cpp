// drimo-records server, the real program against the real server: init,
// add-pupil and add-teacher as an administrator connected by libpq's PG*
// variables; then a pupil's computer with a settings file: send, status,
// and the helper the window starts, sending while it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <thread>

#include "ScopedVariable.h"
#include "ServerFixture.h"
#include "records/Recorder.h"
#include "records/server/SendingProcess.h"
#include "tests/records/RecordFixture.h"

namespace records::server::testing {
namespace {

// Wraps text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so O'Neil becomes 'O'\''Neil' and the shell passes the exact bytes, semicolons and
// double quotes included, as one argument.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A status of -1 means popen failed or the program did not exit normally; out holds stdout and
// stderr merged.
struct Outcome {
  int status = -1;
  std::string out;
};

class ServerCommandTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // When the base fixture skipped or failed there is no database, so the settings paths are left
    // unset.
    if (IsSkipped() || HasFatalFailure()) return;
    settings = {folder.path() + "/system.conf", folder.path() + "/user.conf"};
  }

  // The program with the record in the folder, the settings files there,
  // and the administrator's connection in PG* variables.
  Outcome run(const std::vector<std::string>& arguments) {
    // env sets these variables for the child alone; DRIMO_RECORDS_EXE is a string literal joined
    // to the preceding " " at compile time.
    std::string command = "env XDG_DATA_HOME=" + shellQuoted(folder.path()) +
                          " XDG_CONFIG_HOME=" + shellQuoted(folder.path() + "/config") +
                          " DRIMO_SYSTEM_CONFIG=" + shellQuoted(settings.system) +
                          " PGHOST=" + shellQuoted(admin_["host"]) +
                          " PGPORT=" + shellQuoted(admin_["port"]) +
                          " PGUSER=" + shellQuoted(admin_["user"]) +
                          " PGDATABASE=" + shellQuoted(database_) + " " DRIMO_RECORDS_EXE;
    for (const std::string& a : arguments) command += " " + shellQuoted(a);
    // Merging stderr lets the tests match error messages in out; stdin from /dev/null gives any
    // prompt end-of-file instead of waiting.
    command += " 2>&1 < /dev/null";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A program ended by a signal is reported as -1, never as an exit code.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  // The pupil's computer names the server in the system's file.
  void configurePupil(const std::string& role) {
    // The temporary stream truncates the file and closes at the end of the statement, so the file
    // is complete before the next run reads it.
    std::ofstream(settings.system) << "# the school's server\nhost = " << admin_["host"]
                                   << "\nport = " << admin_["port"] << "\ndatabase = " << database_
                                   << "\nrole = " << role << "\nclass = 3-2\n";
  }

  recordtest::TempFolder folder;
  SettingsPaths settings;
};

TEST_F(ServerCommandTest, AnAdministratorSetsUpAndAPupilsComputerSends) {
  // Every later command relies on the schema that init applies.
  Outcome init = run({"server", "init", "--apply"});
  ASSERT_EQ(init.status, 0) << init.out;
  // A role name holding a quote, a double quote and a semicolon shows the program quotes names;
  // pushing it to roles_ first lets TearDown drop it even if the test stops early.
  const std::string odd = "srv_O'Neil\"; DROP TABLE drimo.drills; --";
  roles_.push_back(odd);
  roles_.push_back("srv_sensei");
  std::ofstream(folder.path() + "/password") << "correct horse\n";
  ::chmod((folder.path() + "/password").c_str(), 0644);
  Outcome refused = run({"server", "add-pupil", odd, "--class", "3-2", "--password-file",
                         folder.path() + "/password"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("can be read by others"), std::string::npos) << refused.out;
  ::chmod((folder.path() + "/password").c_str(), 0600);
  Outcome pupil = run({"server", "add-pupil", odd, "--class", "3-2", "--password-file",
                       folder.path() + "/password"});
  ASSERT_EQ(pupil.status, 0) << pupil.out;
  // The password must never be echoed in the output.
  EXPECT_EQ(pupil.out.find("correct horse"), std::string::npos);
  ASSERT_EQ(run({"server", "add-teacher", "srv_sensei", "--class", "3-2"}).status, 0);
  // In this SQL literal the single quote is doubled; the stored password must be a SCRAM-SHA-256
  // hash.
  EXPECT_EQ(count("SELECT count(*) FROM pg_authid WHERE rolpassword LIKE 'SCRAM-SHA-256$%' AND "
                  "rolname = '" + std::string("srv_O''Neil\"; DROP TABLE drimo.drills; --") + "'"),
            1);
  // With neither --class nor --password-file the exit code is 2, distinct from the 1 of a refusal.
  EXPECT_EQ(run({"server", "add-pupil", "x"}).status, 2);

  // Without settings nothing is configured, and send says so.
  Outcome unset = run({"server", "send"});
  // The system settings file has not been written yet, so send has no server to name.
  EXPECT_EQ(unset.status, 1);
  EXPECT_NE(unset.out.find("no school server is configured"), std::string::npos) << unset.out;

  // The pupil's computer: answers recorded while the settings are there go.
  configurePupil(odd);
  {
    std::string cause;
    ASSERT_TRUE(makeFolder(folder.location().folder, cause)) << cause;
    auto recorder = Recorder::writingInline(folder.location().file(), std::cerr);
    recorder->fillOutbox();
    recorder->drillStarted(drill::DrillKind::Even, 10);
    recorder->problemShown(1, {7, 8, 56, 0, 0});
    recorder->wrongDigit(1, drill::AnswerCell::Quotient, 9);
    recorder->answeredRight(1);
    recorder->resultsShown({0, 1, 0, 9});
  }
  Outcome status = run({"server", "status"});
  // Status counts 2 waiting, the drill and its problem, yet send reports 3 rows: the wrong digit
  // goes with its problem and arrives on its own (checked below).
  EXPECT_NE(status.out.find("waiting    2 drills and problems"), std::string::npos) << status.out;
  Outcome send = run({"server", "send"});
  ASSERT_EQ(send.status, 0) << send.out;
  EXPECT_EQ(send.out, "3 rows sent\n");
  status = run({"server", "status"});
  EXPECT_NE(status.out.find("waiting    0 "), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("(3 rows in all)"), std::string::npos) << status.out;
  EXPECT_EQ(count("SELECT count(*) FROM drimo.wrong_digits"), 1);
}

TEST_F(ServerCommandTest, TheAdministratorKeepsTheClassesAndAComputerChecksItsWay) {
  for (const char* role : {"srv_p1", "srv_p2", "srv_t1"}) roles_.push_back(role);
  ASSERT_EQ(run({"server", "add-pupil", "srv_p1", "--class", "3-2"}).status, 0);
  ASSERT_EQ(run({"server", "add-pupil", "srv_p2", "--class", "3-2"}).status, 0);
  ASSERT_EQ(run({"server", "add-teacher", "srv_t1", "--class", "3-2"}).status, 0);
  // After the move, list groups by class, the teacher before the pupils, with a blank line between
  // classes.
  ASSERT_EQ(run({"server", "move-pupil", "srv_p2", "--class", "4-1"}).status, 0);
  EXPECT_EQ(run({"server", "list"}).out,
            "class 3-2\n  teacher  srv_t1\n  pupil  srv_p1\n\nclass 4-1\n  pupil  srv_p2\n");
  Outcome nobody = run({"server", "move-pupil", "srv_nobody", "--class", "4-1"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_EQ(nobody.out, "drimo-records: cannot move srv_nobody: srv_nobody is not a pupil\n");
  // The administrator's own role is refused as a pupil, in a single line of output.
  Outcome admin = run({"server", "add-pupil", admin_["user"], "--class", "3-2"});
  EXPECT_EQ(admin.status, 1);
  EXPECT_NE(admin.out.find("is an administrator"), std::string::npos) << admin.out;
  EXPECT_EQ(std::count(admin.out.begin(), admin.out.end(), '\n'), 1) << "one line: " << admin.out;

  const std::string password = folder.path() + "/password";
  std::ofstream(password) << "correct horse\n";
  ::chmod(password.c_str(), 0600);
  EXPECT_EQ(run({"server", "set-password", "srv_p1", "--password-file", password}).status, 0);
  EXPECT_EQ(
      count(
          "SELECT count(*) FROM pg_authid WHERE rolname = 'srv_p1' AND rolpassword LIKE 'SCRAM%'"),
      1);
  // set-password touches only pupils and teachers, so the administrator's role is refused.
  Outcome notOurs = run({"server", "set-password", admin_["user"], "--password-file", password});
  EXPECT_EQ(notOurs.status, 1);
  EXPECT_NE(notOurs.out.find("neither a pupil nor a teacher"), std::string::npos) << notOurs.out;

  // Each computer checks its way to the server, and nothing is sent.
  configurePupil("srv_p1");
  // check tries a row and takes it back; drills stays empty at the end to prove it.
  Outcome pupil = run({"server", "check"});
  EXPECT_EQ(pupil.status, 0) << pupil.out;
  for (const char* line : {"role       srv_p1, a pupil of class 3-2\n", "tls        none",
                           "sending    a row can be sent (tried, and taken back)\n"})
    EXPECT_NE(pupil.out.find(line), std::string::npos) << pupil.out;
  configurePupil("srv_t1");
  Outcome teacher = run({"server", "check"});
  EXPECT_EQ(teacher.status, 0) << teacher.out;
  EXPECT_NE(teacher.out.find("role       srv_t1, a teacher of 3-2\nsending    nothing"),
            std::string::npos)
      << teacher.out;
  // A lost card stops working; a card stopped already is said to be.
  Outcome revoked = run({"server", "revoke-card", "srv_p1"});
  EXPECT_EQ(revoked.status, 0) << revoked.out;
  EXPECT_NE(revoked.out.find("the card of srv_p1 no longer works"), std::string::npos);
  // Revoking twice fails with exit 1, since the card is no longer in use.
  Outcome again = run({"server", "revoke-card", "srv_p1"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.out.find("cannot revoke the card of srv_p1: srv_p1 has no card in use"),
            std::string::npos)
      << again.out;
  // Once removed, srv_p2 is neither pupil nor teacher, so check exits 1 and the role keeps no
  // memberships.
  ASSERT_EQ(run({"server", "remove-pupil", "srv_p2"}).status, 0);
  configurePupil("srv_p2");
  Outcome removed = run({"server", "check"});
  EXPECT_EQ(removed.status, 1) << removed.out;
  EXPECT_NE(removed.out.find("neither a pupil nor a teacher here\nsending    refused"),
            std::string::npos)
      << removed.out;
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
                  "WHERE r.rolname = 'srv_p2'"),
            0);
}

TEST_F(ServerCommandTest, TheWindowsHelperSendsWhileTheWindowRuns) {
  const std::string pupil = addPupil("window", "3-2");
  configurePupil(pupil);
  // The helper finds its record and settings as the window would: by the
  // environment it inherits.
  const ScopedVariable data("XDG_DATA_HOME", folder.path());
  const ScopedVariable config("XDG_CONFIG_HOME", folder.path() + "/config");
  const ScopedVariable system("DRIMO_SYSTEM_CONFIG", settings.system);
  Recorder recorder(folder.location(), std::cerr);
  auto helper = SendingProcess::start(recorder, folder.location(), DRIMO_RECORDS_EXE, std::cerr);
  ASSERT_TRUE(helper);
  recorder.start();
  recorder.drillStarted(drill::DrillKind::Hard, 10);
  recorder.problemShown(1, {6, 9, 54, 0, 0});
  recorder.answeredRight(1);
  recorder.resultsShown({1, 0, 100, 4});
  recorder.flush();
  std::int64_t arrived = 0;
  // Polls every 50 ms for at most 200 tries (10 s) until the drill and its one problem, 1 + 1 = 2
  // rows, are on the server.
  for (int i = 0; i < 200 && arrived < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    arrived = count("SELECT (SELECT count(*) FROM drimo.drills) + (SELECT count(*) FROM drimo.problems)");
  }
  EXPECT_EQ(arrived, 2) << "the helper sent the drill and its problem";

  // The session ends: SIGTERM reaches the helper too, which goes on until
  // the window, ending its drill as left, closes the pipe; that drill then
  // goes at once, not at the next start.
  ASSERT_EQ(::kill(helper->pid(), SIGTERM), 0);
  recorder.drillStarted(drill::DrillKind::Even, 10);
  recorder.problemShown(1, {6, 9, 54, 0, 0});
  recorder.answeredRight(1);
  recorder.problemShown(2, {6, 8, 48, 0, 0});
  recorder.windowClosed();
  recorder.flush();
  // The counts below are taken without polling, so the left drill must already be sent by the time
  // reset returns.
  helper.reset();
  // The second drill ended by windowClosed arrives unfinished but with an end time; problems total
  // 1 + 2 = 3, the shown but unanswered one included.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills WHERE NOT finished AND ended_ms IS NOT NULL"),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.problems"), 3);
}

}  // namespace
}  // namespace records::server::testing
