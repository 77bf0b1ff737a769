// Whether the window sends at all: without a settings file nothing
// changes (no helper, nothing queued); refused settings are said once and
// the answers wait in the outbox until they are mended; otherwise the real
// drimo-records helper runs beside the window and ends with it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayDrill.h"
#include "ScopedVariable.h"
#include "records/Database.h"
#include "records/Recorder.h"
#include "records/server/SendingProcess.h"
#include "tests/records/RecordFixture.h"

namespace records::server {
namespace {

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
      {"host = 127.0.0.1\nport = 9\n", true, 4, ""},
      {"hots = school\n", false, 4,
       ":1: unknown setting \"hots\""},
  };
  for (const Case& c : cases) {
    recordtest::TempFolder folder;
    const testing::ScopedVariable data("XDG_DATA_HOME", folder.path());
    const testing::ScopedVariable config("XDG_CONFIG_HOME", folder.path() + "/config");
    const testing::ScopedVariable system("DRIMO_SYSTEM_CONFIG", folder.path() + "/system.conf");
    std::filesystem::create_directories(folder.path() + "/config/drimo");
    if (c.userFile) std::ofstream(folder.path() + "/config/drimo/records.conf") << c.userFile;
    std::ostringstream errors;
    Recorder recorder(folder.location(), errors);
    auto sender = SendingProcess::start(recorder, folder.location(), DRIMO_RECORDS_EXE, errors);
    recorder.start();
    testing::playDrill(recorder);
    recorder.flush();
    EXPECT_EQ(sender != nullptr, c.sends) << c.userFile;
    if (sender) {
      // Still trying the server that is not there, not ended by a fault.
      EXPECT_EQ(::waitpid(sender->pid(), nullptr, WNOHANG), 0) << "the helper runs";
    }
    const auto closing = std::chrono::steady_clock::now();
    sender.reset();  // ends at once, even while the server is tried
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(2));
    EXPECT_EQ(waiting(folder.location()), c.queued) << c.userFile;
    EXPECT_NE(errors.str().find(c.said), std::string::npos) << errors.str();
  }
}

}  // namespace
}  // namespace records::server
