// Every answer kept through the faults a pupil's computer can bring while
// the window stays open or as it closes: a record file made read-only, the
// folder deleted or the file replaced mid-drill, a lock held by another
// program at close. Each is played on real files by the real recorder and
// its thread; a file mode means nothing to root, so those cases run in a
// child process as an ordinary user (nobody) when the test runs as root.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "records/Database.h"
#include "records/PendingFile.h"
#include "records/RecordFile.h"
#include "records/RecordState.h"
#include "tests/records/RecordFixture.h"

namespace {

using recordtest::TempFolder;

void playDrill(records::Recorder& r, drill::DrillKind kind = drill::DrillKind::Even) {
  r.drillStarted(kind, 10);
  r.problemShown(1, {7, 8, 56, 0, 0});
  r.wrongDigit(1, drill::AnswerCell::Quotient, 9);
  r.answeredRight(1);
  r.problemShown(2, {3, 4, 12, 0, 0});
  r.answeredRight(2);
  r.resultsShown({1, 1, 50, 12});
}

struct Counts {
  std::int64_t drills = -1, finished = -1, problems = -1, wrongDigits = -1, faults = -1;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.drills << " drills (" << c.finished << " finished), " << c.problems
             << " problems, " << c.wrongDigits << " wrong digits, " << c.faults << " faults";
}

Counts countRows(const std::string& path) {
  std::string cause;
  auto db = records::Database::open(path, records::Database::Access::ReadOnly, cause);
  if (!db) return {};
  auto count = [&](const char* sql) -> std::int64_t {
    records::Statement s = db->prepare(sql, cause);
    return s && s.step() ? s.integer(0) : -1;
  };
  return {count("SELECT count(*) FROM drills"),
          count("SELECT count(*) FROM drills WHERE finished = 1"),
          count("SELECT count(*) FROM problems"), count("SELECT count(*) FROM wrong_digits"),
          count("SELECT count(*) FROM faults")};
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs the steps as an ordinary user: in a child process as nobody, the
// folder made theirs, when the test runs as root; as it is otherwise.
void asOrdinaryUser(const TempFolder& home, const std::function<void()>& steps) {
  if (::geteuid() != 0) return steps();
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr) << "no user nobody to run as";
  ASSERT_EQ(::chown(home.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
    steps();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the steps as nobody failed";
}

TEST(KeptThroughFaults, ReadOnlyRecordFileKeepsTheAnswersAndCatchesUp) {
  TempFolder home;
  asOrdinaryUser(home, [&] {
    const records::Location where = home.location();
    std::string cause;
    ASSERT_TRUE(records::makeFolder(where.folder, cause)) << cause;
    ASSERT_TRUE(records::openRecordFile(where.file(), 0, records::now()).db);
    ASSERT_EQ(::chmod(where.file().c_str(), 0444), 0);
    // The records page and the review still read it.
    EXPECT_TRUE(records::openForReading(where.file(), records::now()).db);
    std::ostringstream errors;
    {
      // The window stays open: a drill while the file is read-only, and one
      // once it is writable again; both caught up at once.
      records::Recorder recorder(where, errors);
      recorder.start();
      playDrill(recorder);
      recorder.flush();
      EXPECT_NE(errors.str().find("kept in memory"), std::string::npos) << errors.str();
      ASSERT_EQ(::chmod(where.file().c_str(), 0644), 0);
      playDrill(recorder, drill::DrillKind::Hard);
      recorder.flush();
      EXPECT_EQ(countRows(where.file()), (Counts{2, 2, 4, 2, 1}));
      for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!std::filesystem::exists(where.file() + suffix)) continue;
        EXPECT_EQ(modeOf(where.file() + suffix), 0600u) << suffix;
      }
    }

    // Read-only for a whole window: kept aside as it closes, and said so.
    ASSERT_EQ(::chmod(where.file().c_str(), 0444), 0);
    errors.str("");
    {
      records::Recorder recorder(where, errors);
      recorder.start();
      playDrill(recorder);
      playDrill(recorder, drill::DrillKind::Remainder);
    }
    EXPECT_NE(errors.str().find("they are kept in " + records::pendingName(where.file())),
              std::string::npos)
        << errors.str();
    EXPECT_EQ(errors.str().find("nothing is recorded"), std::string::npos) << errors.str();
    EXPECT_EQ(modeOf(records::pendingName(where.file())), 0600u);

    // The next window, once the file is writable, merges them.
    ASSERT_EQ(::chmod(where.file().c_str(), 0644), 0);
    {
      std::ostringstream later;
      records::Recorder recorder(where, later);
      recorder.start();
      recorder.flush();
      EXPECT_EQ(later.str(), "");
    }
    EXPECT_EQ(countRows(where.file()), (Counts{4, 4, 8, 4, 1}));
    EXPECT_FALSE(std::filesystem::exists(records::pendingName(where.file())));
  });
}

TEST(KeptThroughFaults, RecordGoneOrReplacedMidDrillStartsOverWithTheWholeDrill) {
  struct Case {
    const char* fault;
    std::function<void(const records::Location&)> happen;
  };
  const Case cases[] = {
      {"folder deleted",
       [](const records::Location& where) { std::filesystem::remove_all(where.folder); }},
      {"file replaced",
       [](const records::Location& where) {
         // Another file moved over the record, as a restore from a backup does.
         const std::string other = where.folder + "/other.sqlite3";
         auto opened = records::openRecordFile(other, 0, records::now());
         ASSERT_TRUE(opened.db) << opened.cause;
         opened.db.reset();
         ASSERT_EQ(std::rename(other.c_str(), where.file().c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    TempFolder home;
    const records::Location where = home.location();
    std::ostringstream errors;
    {
      records::Recorder recorder(where, errors);
      recorder.start();
      recorder.drillStarted(drill::DrillKind::Even, 10);
      recorder.problemShown(1, {7, 8, 56, 0, 0});
      recorder.wrongDigit(1, drill::AnswerCell::Quotient, 9);
      recorder.answeredRight(1);
      recorder.flush();
      c.happen(where);
      recorder.problemShown(2, {3, 4, 12, 0, 0});
      recorder.answeredRight(2);
      recorder.resultsShown({1, 1, 50, 12});
      recorder.flush();
    }
    // The drill whole in the file now at the path, and the fault with it.
    EXPECT_EQ(countRows(where.file()), (Counts{1, 1, 2, 1, 1})) << c.fault;
    EXPECT_NE(errors.str().find("removed or replaced"), std::string::npos) << c.fault;
    EXPECT_FALSE(std::filesystem::exists(records::pendingName(where.file()))) << c.fault;
  }
}

TEST(KeptThroughFaults, LockedAtCloseIsKeptAsideAndMergedAtTheNextStart) {
  TempFolder home;
  const records::Location where = home.location();
  std::string cause;
  ASSERT_TRUE(records::makeFolder(where.folder, cause)) << cause;
  ASSERT_TRUE(records::openRecordFile(where.file(), 0, records::now()).db);
  auto other = records::Database::open(where.file(), records::Database::Access::ReadWrite, cause);
  ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE", cause)) << cause;

  std::ostringstream errors;
  const auto closing = std::chrono::steady_clock::now();
  {
    records::Recorder recorder(where, errors);
    recorder.start();
    playDrill(recorder);
  }
  // A bounded wait, then kept aside and said so.
  EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(6));
  EXPECT_NE(errors.str().find("kept in"), std::string::npos) << errors.str();
  ASSERT_TRUE(other->exec("COMMIT", cause)) << cause;
  other.reset();

  // Two windows start at once: the drill is merged once.
  {
    std::ostringstream later;
    records::Recorder first(where, later), second(where, later);
    first.start();
    second.start();
    first.flush();
    second.flush();
  }
  const Counts c = countRows(where.file());
  EXPECT_EQ(c.drills, 1);
  EXPECT_EQ(c.problems, 2);
  EXPECT_EQ(c.wrongDigits, 1);
  EXPECT_FALSE(std::filesystem::exists(records::pendingName(where.file())));
}

TEST(KeptThroughFaults, TheRecordIsPrivateWhateverTheFolderAndUmask) {
  TempFolder home;
  const records::Location where = home.location();
  ASSERT_EQ(::mkdir(where.folder.c_str(), 0755), 0);
  const mode_t mask = ::umask(022);
  {
    std::ostringstream errors;
    records::Recorder recorder(where, errors);
    recorder.start();
    playDrill(recorder);
    recorder.flush();
    for (const char* suffix : {"", "-wal", "-shm"})
      EXPECT_EQ(modeOf(where.file() + suffix), 0600u) << suffix;
  }
  // A record made readable by others earlier is made private again.
  ASSERT_EQ(::chmod(where.file().c_str(), 0644), 0);
  {
    std::ostringstream errors;
    records::Recorder recorder(where, errors);
    recorder.start();
    playDrill(recorder);
    recorder.flush();
    EXPECT_EQ(modeOf(where.file()), 0600u);
  }
  ::umask(mask);
}

TEST(KeptThroughFaults, KeptAsideFileRoundTripsEveryEvent) {
  const std::vector<records::Event> events = {
      records::DrillStarted{-5, "remainder", 10, {1'797'487'200'000LL, -300}},
      records::ProblemShown{-5, 1, 30, 7, 4, 2, 1'797'487'200'010LL},
      records::WrongDigit{-5, 1, "remainder", 3, 1'797'487'201'210LL},
      records::RightAnswer{-5, 1, 1'797'487'202'345LL},
      records::DrillEnded{-5, records::Results{9, 1, 90, 42}, {1'797'487'242'000LL, 540}},
      records::DrillEnded{7, std::nullopt, {1'797'487'242'000LL, 540}},
  };
  for (const records::Event& event : events) {
    const std::string line = records::pendingLine(event);
    const auto back = records::eventFromPendingLine(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(records::pendingLine(*back), line);
  }
  for (const char* bad : {"", "S 1 even", "S 1 ev\x1b 10 0 0", "R 1 2 3 4", "X 1", "P 1 2 3"})
    EXPECT_FALSE(records::eventFromPendingLine(bad)) << bad;
}

}  // namespace
