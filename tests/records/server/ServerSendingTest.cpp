// Whether the program sends at all: without a settings file nothing
// changes (no sender, nothing queued); refused settings are said once and
// the answers wait in the outbox until they are mended.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "records/Database.h"
#include "records/Recorder.h"
#include "records/server/Sender.h"
#include "tests/records/RecordFixture.h"

namespace records::server {
namespace {

void playDrill(Recorder& r) {
  r.drillStarted(drill::DrillKind::Even, 10);
  r.problemShown(1, {7, 8, 56, 0, 0});
  r.wrongDigit(1, drill::AnswerCell::Quotient, 9);
  r.answeredRight(1);
  r.problemShown(2, {3, 4, 12, 0, 0});
  r.answeredRight(2);
  r.resultsShown({1, 1, 50, 20});
}

std::int64_t waiting(const Location& where) {
  std::string cause;
  auto db = Database::open(where.file(), Database::Access::ReadOnly, cause);
  Statement s = db ? db->prepare("SELECT count(*) FROM outbox", cause) : Statement();
  EXPECT_TRUE(s && s.step()) << cause;
  return s ? s.integer(0) : -1;
}

struct Case {
  const char* userFile;  // nullptr: none
  bool sends;
  std::int64_t queued;
  const char* said;
};

TEST(ServerSendingTest, OnlySettingsFilesStartSending) {
  const Case cases[] = {
      {nullptr, false, 0, ""},
      {"host = 127.0.0.1\nport = 9\n", true, 3, ""},
      {"hots = school\n", false, 3,
       ":1: unknown setting \"hots\""},
  };
  for (const Case& c : cases) {
    recordtest::TempFolder folder;
    const SettingsPaths paths{folder.path() + "/system.conf", folder.path() + "/user.conf"};
    if (c.userFile) std::ofstream(paths.user) << c.userFile;
    std::ostringstream errors;
    Recorder recorder(folder.location(), errors);
    auto sender = startSending(recorder, folder.location(), paths, errors);
    recorder.start();
    playDrill(recorder);
    recorder.flush();
    EXPECT_EQ(sender != nullptr, c.sends) << c.userFile;
    sender.reset();  // stops at once, even while the server is tried
    EXPECT_EQ(waiting(folder.location()), c.queued) << c.userFile;
    EXPECT_NE(errors.str().find(c.said), std::string::npos) << errors.str();
  }
}

}  // namespace
}  // namespace records::server
