// The record's faults on real files: each must leave the drill untouched
// (the recorder's calls return at once and nothing throws), be said on
// standard error once, and be found in the faults table once the file can
// take it. A full disk and a read-only folder are real mounts where the test
// runs as root (as in CI), since root writes through permission bits.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "records/Database.h"
#include "records/RecordFile.h"
#include "records/Schema.h"
#include "tests/records/RecordFixture.h"

namespace {

using recordtest::TempFolder;

// The full-disk test is skipped unless this holds, and the read-only test picks between a
// read-only mount and a 0500 folder on it, because root writes through permission bits.
bool root() { return ::geteuid() == 0; }

// One drill of two problems, the first missed once.
void playDrill(records::Recorder& r) {
  // The drill is sized 10 but only two problems are shown and no results follow, so each played
  // drill adds one drills row, two problems rows and, from the missed quotient, one wrong_digits
  // row.
  r.drillStarted(drill::DrillKind::Even, 10);
  r.problemShown(1, {7, 8, 56, 0, 0});
  r.wrongDigit(1, drill::AnswerCell::Quotient, 9);
  r.answeredRight(1);
  r.problemShown(2, {3, 4, 12, 0, 0});
  r.answeredRight(2);
}

// Two drills recorded by one window, with everything written between
// them; what the window said on standard error.
std::string twoDrillsSaying(const records::Location& where) {
  // Each test counts the newline-ended lines written here, so a fault must be said once across
  // both drills, not once per write.
  std::ostringstream errors;
  records::Recorder recorder(where, errors);
  recorder.start();
  playDrill(recorder);
  // Flushing after each drill makes one window try the file twice; the second try must neither
  // repeat the message nor add a second fault row.
  recorder.flush();
  playDrill(recorder);
  recorder.flush();
  return errors.str();
}

struct Counts {
  // Each count starts at -1, so a file that cannot be opened or a table that cannot be counted
  // never passes for an empty table.
  std::int64_t drills = -1, problems = -1, wrongDigits = -1, faults = -1;
};

Counts countRows(const std::string& path) {
  Counts counts;
  std::string cause;
  // Opened read-only, so counting rows cannot change the file a test is checking.
  auto db = records::Database::open(path, records::Database::Access::ReadOnly, cause);
  if (!db) return counts;
  auto count = [&](const char* table) -> std::int64_t {
    records::Statement s = db->prepare(std::string("SELECT count(*) FROM ") + table, cause);
    // Gives -1 when the statement fails to prepare or yields no row.
    return s && s.step() ? s.integer(0) : -1;
  };
  return {count("drills"), count("problems"), count("wrong_digits"), count("faults")};
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes, so comparing two results shows any change at all.
  return {std::istreambuf_iterator<char>(in), {}};
}

int lines(const std::string& text) {
  // Counts newline characters: "a\nb\n" gives 2, and a message without a final newline counts as
  // 0.
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RecordFaults, MissingFolderIsMade) {
  TempFolder home;
  std::ostringstream errors;
  {
    records::Recorder recorder(home.location(), errors);
    recorder.start();
    playDrill(recorder);
  }
  const Counts c = countRows(home.location().file());
  EXPECT_EQ(c.drills, 1);
  EXPECT_EQ(c.problems, 2);
  EXPECT_EQ(c.wrongDigits, 1);
  EXPECT_EQ(c.faults, 0);
  EXPECT_EQ(errors.str(), "");
}

TEST(RecordFaults, RandomBytesAreMovedAsideAndANewRecordStarts) {
  TempFolder home;
  const records::Location where = home.location();
  ASSERT_EQ(::mkdir(where.folder.c_str(), 0700), 0);
  // 64 KiB from a Mersenne Twister seeded with 5, so every run writes the same bytes.
  std::string noise(65536, '\0');
  std::mt19937 random(5);
  for (char& c : noise) c = static_cast<char>(random());
  std::ofstream(where.file(), std::ios::binary) << noise;

  const std::string errors = twoDrillsSaying(where);
  EXPECT_EQ(lines(errors), 1) << errors;
  EXPECT_NE(errors.find("moved to"), std::string::npos);
  const Counts c = countRows(where.file());
  EXPECT_EQ(c.drills, 2);
  // Both drills land in the new file, and the move aside is recorded there as its one fault.
  EXPECT_EQ(c.faults, 1);
  // The broken file is kept, byte for byte, under its dated name.
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(where.folder))
    if (entry.path().filename().string().starts_with("records.sqlite3.broken-")) {
      ++kept;
      EXPECT_TRUE(fileBytes(entry.path()) == noise) << "the broken file was changed";
    }
  EXPECT_EQ(kept, 1);
}

TEST(RecordFaults, NewerFileIsNeitherChangedNorWrittenTo) {
  TempFolder home;
  const records::Location where = home.location();
  ASSERT_EQ(::mkdir(where.folder.c_str(), 0700), 0);
  {
    std::string cause;
    // Made with the current layout first; user_version 99 then marks it as newer than the recorder
    // expects. DELETE journal mode keeps no -wal beside it, so the main file's bytes hold all of
    // it.
    auto opened = records::openRecordFile(where.file(), 0, records::now());
    ASSERT_TRUE(opened.db) << opened.cause;
    ASSERT_TRUE(opened.db->exec("PRAGMA journal_mode=DELETE; PRAGMA user_version = 99", cause));
  }
  const std::string before = fileBytes(where.file());
  const std::string errors = twoDrillsSaying(where);
  EXPECT_TRUE(fileBytes(where.file()) == before) << "the newer file was changed";
  EXPECT_EQ(lines(errors), 1) << errors;
  EXPECT_NE(errors.find("newer version"), std::string::npos);
}

TEST(RecordFaults, LockedFileWaitsWithoutBlockingAndCatchesUp) {
  TempFolder home;
  const records::Location where = home.location();
  std::ostringstream errors;
  records::Recorder recorder(where, errors);
  recorder.start();
  recorder.drillStarted(drill::DrillKind::Hard, 10);
  // The drill's row is written before the lock is taken, so the later catch-up only adds problems.
  recorder.flush();

  // A second window (or anything else) holds the write lock.
  std::string cause;
  auto other = records::Database::open(where.file(), records::Database::Access::ReadWrite, cause);
  // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until COMMIT, so every other
  // writer meets a busy file.
  ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE", cause)) << cause;
  const auto begun = std::chrono::steady_clock::now();
  recorder.problemShown(1, {7, 8, 56, 0, 0});
  recorder.answeredRight(1);
  // The drill's calls return at once; only the recorder's thread waits.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(50));
  recorder.flush();
  // The flush made while the lock is held ends with the fault said once.
  EXPECT_EQ(lines(errors.str()), 1) << errors.str();
  ASSERT_TRUE(other->exec("COMMIT", cause)) << cause;

  recorder.problemShown(2, {3, 4, 12, 0, 0});
  // Once the lock is gone, this flush writes problem 1, held back while locked, together with
  // problem 2, giving 2 problems and 1 fault.
  recorder.flush();
  const Counts c = countRows(where.file());
  EXPECT_EQ(c.drills, 1);
  EXPECT_EQ(c.problems, 2);
  EXPECT_EQ(c.faults, 1);
}

// A small tmpfs for the record's folder, unmounted at the end.
class Mount {
 public:
  Mount(const std::string& folder, const char* options) : folder_(folder) {
    std::filesystem::create_directories(folder);
    // A failed mount, as for a non-root user, leaves mounted_ false, so the destructor does not
    // unmount.
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
  }
  ~Mount() {
    // A detached unmount succeeds even while files under the folder are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Remounts the same tmpfs read-only in place and reports whether that worked.
  bool readOnly() { return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(RecordFaults, FullDiskKeepsTheAnswersUntilThereIsRoom) {
  if (!root()) GTEST_SKIP() << "mounting a full tmpfs needs root";
  TempFolder home;
  const records::Location where = home.location();
  Mount disk(where.folder, "size=256k");
  ASSERT_TRUE(disk.mounted());
  std::ostringstream errors;
  records::Recorder recorder(where, errors);
  recorder.start();
  recorder.drillStarted(drill::DrillKind::Even, 100);
  recorder.flush();

  // Fill the disk to the last byte.
  const std::string filler = where.folder + "/filler";
  {
    std::ofstream fill(filler, std::ios::binary);
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until the stream fails, leaving no room for the record to grow.
    while (fill.write(block.data(), block.size())) {
    }
  }
  // Three hundred events while the disk is full; each must be kept until there is room.
  for (int place = 1; place <= 100; ++place) {
    recorder.problemShown(place, {7, 8, 56, 0, 0});
    recorder.wrongDigit(place, drill::AnswerCell::Quotient, 1);
    recorder.answeredRight(place);
  }
  recorder.flush();
  EXPECT_EQ(lines(errors.str()), 1) << errors.str();
  EXPECT_NE(errors.str().find("full"), std::string::npos) << errors.str();

  std::filesystem::remove(filler);
  // After the filler is removed, results give the recorder something new to write, and this flush
  // must bring all 100 problems and wrong digits in, with the full-disk fault recorded once.
  recorder.resultsShown({0, 100, 0, 60});
  recorder.flush();
  const Counts c = countRows(where.file());
  EXPECT_EQ(c.problems, 100);
  EXPECT_EQ(c.wrongDigits, 100);
  EXPECT_EQ(c.faults, 1);
  EXPECT_EQ(lines(errors.str()), 1);
}

TEST(RecordFaults, ReadOnlyFolderRecordsNothingAndSaysSoOnce) {
  TempFolder home;
  const records::Location where = home.location();
  // Mounts only as root; otherwise the optional stays empty and nothing is unmounted.
  std::optional<Mount> disk;
  if (root()) {
    disk.emplace(where.folder, "size=64k");
    ASSERT_TRUE(disk->mounted() && disk->readOnly());
  } else {
    // Mode 0500 lets the owner enter and list the folder but not create files in it.
    ASSERT_EQ(::mkdir(where.folder.c_str(), 0500), 0);
  }
  const std::string errors = twoDrillsSaying(where);
  EXPECT_EQ(lines(errors), 1) << errors;
  EXPECT_FALSE(std::filesystem::exists(where.file()));
}

TEST(RecordFaults, SwitchedOffWritesNothingAtAll) {
  TempFolder home;
  const records::Location where = home.location();
  ASSERT_EQ(::mkdir(where.folder.c_str(), 0700), 0);
  // The off mark is written before the recorder starts, so the recorder reads it at start.
  std::ofstream(where.offMark()) << "off\n";
  std::ostringstream errors;
  {
    records::Recorder recorder(where, errors);
    recorder.start();
    playDrill(recorder);
  }
  // The off mark must be the folder's only entry: no record file, journal or moved-aside copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(where.folder),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
