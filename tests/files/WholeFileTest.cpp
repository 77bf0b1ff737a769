// Files written whole or not at all, on real file systems: a full disk and a
// size limit leave the earlier file byte for byte and nothing beside it;
// replacing keeps the mode and the owner, and refuses a read-only file unless
// asked; names up to the file system's limit are taken; a FIFO or a device
// at the name is written to, never replaced; signals at any moment leave the
// earlier file or the whole new one, and no hidden file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SmallDisk.h"
#include "files/Temporaries.h"
#include "files/WholeFile.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void put(const fs::path& path, const std::string& content, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << content;
  chmod(path.c_str(), mode);
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat statOf(const fs::path& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

class WholeFileTest : public ::testing::Test {
 protected:
  WholeFileTest() {
    char pattern[] = "/tmp/drimo-files-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~WholeFileTest() override {
    disk.reset();
    fs::remove_all(dir);
  }

  // A small tmpfs over the test's folder; false where it cannot be mounted.
  bool mountSmallDisk(const std::string& size) {
    disk = std::make_unique<SmallDisk>(dir, size);
    return disk->ok();
  }

  fs::path dir;
  std::unique_ptr<SmallDisk> disk;
};

// The result of a write run in a child process, under limits of its own.
files::WriteResult inChild(const std::function<void()>& limits,
                           const std::function<files::WriteResult()> write) {
  const pid_t pid = fork();
  if (pid == 0) {
    limits();
    const files::WriteResult r = write();
    _exit(r.written ? 0 : r.error ? r.error : 255);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  files::WriteResult r;
  if (WIFSIGNALED(status)) {
    r.error = -WTERMSIG(status);
    return r;
  }
  r.written = WEXITSTATUS(status) == 0;
  r.error = r.written ? 0 : WEXITSTATUS(status);
  return r;
}

TEST_F(WholeFileTest, FullDiskAndSizeLimitKeepTheEarlierFile) {
  const std::string earlier(16 * 1024, 'e'), larger(64 * 1024, 'n');
  struct Case {
    const char* fault;
    int error;
    std::function<files::WriteResult(const fs::path& target)> attempt;
  };
  const Case cases[] = {
      {"disk full", ENOSPC,
       [&](const fs::path& target) { return files::writeWhole(target, larger); }},
      {"file size limit", EFBIG,
       [&](const fs::path& target) {
         return inChild(
             [] {
               const rlimit limit{8 * 1024, 8 * 1024};
               setrlimit(RLIMIT_FSIZE, &limit);
             },
             [&] { return files::writeWhole(target, larger); });
       }},
  };
  if (!mountSmallDisk("128k")) GTEST_SKIP() << disk->reason();
  for (const Case& c : cases) {
    const fs::path target = dir / "sheet.pdf";
    put(target, earlier);
    disk->fillLeaving(c.error == ENOSPC ? 8 * 1024 : 96 * 1024);
    const files::WriteResult r = c.attempt(target);
    EXPECT_FALSE(r.written) << c.fault;
    EXPECT_EQ(r.error, c.error) << c.fault;
    EXPECT_EQ(contentOf(target), earlier) << c.fault;
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"filler", "sheet.pdf"})) << c.fault;
    disk->empty();
  }
  EXPECT_EQ(files::writeWhole(dir / "sheet.pdf", larger).error, 0);
  EXPECT_EQ(contentOf(dir / "sheet.pdf"), larger);
}

// Sixteen files replaced in turn on a disk that fills up: each is its old
// self or its whole new self, never cut off.
TEST_F(WholeFileTest, FillingDiskNeverLeavesACutOffFile) {
  if (!mountSmallDisk("160k")) GTEST_SKIP() << disk->reason();
  for (int i = 0; i < 16; ++i) put(dir / std::to_string(i), std::string(4096, 'a' + i));
  int failed = 0;
  for (int i = 0; i < 16; ++i) {
    const files::WriteResult r =
        files::writeWhole(dir / std::to_string(i), std::string(12288, 'A' + i));
    if (!r) {
      ++failed;
      EXPECT_EQ(r.error, ENOSPC);
    }
    const std::string now = contentOf(dir / std::to_string(i));
    EXPECT_EQ(now, r ? std::string(12288, 'A' + i) : std::string(4096, 'a' + i)) << i;
  }
  EXPECT_GT(failed, 0);
  EXPECT_EQ(namesIn(dir).size(), 16u);
}

TEST_F(WholeFileTest, ReplacingKeepsModeAndOwnerAndAsksForReadOnly) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;  // another user's file, as root only
    bool replaceReadOnly;
    bool written;
  };
  const Case cases[] = {
      {"group-readable", 0640, 0, false, true},      {"private", 0600, 0, false, true},
      {"another user's", 0640, 1234, false, true},   {"read-only", 0444, 0, false, false},
      {"read-only, asked for", 0444, 0, true, true}, {"set-group-id", 02755, 1234, false, true},
  };
  for (const Case& c : cases) {
    if (c.owner != 0 && !root) continue;
    const fs::path target = dir / "sheet.pdf";
    fs::remove(target);
    put(target, "earlier", c.mode);
    // A change of owner clears the set-id bits, so the mode comes after.
    if (c.owner != 0) {
      ASSERT_EQ(chown(target.c_str(), c.owner, c.owner), 0);
      chmod(target.c_str(), c.mode);
    }
    const files::WriteResult r =
        files::writeWhole(target, "new", {.replaceReadOnly = c.replaceReadOnly});
    EXPECT_EQ(r.written, c.written) << c.what << ": " << r.cause;
    EXPECT_EQ(r.readOnly, !c.written) << c.what;
    EXPECT_EQ(contentOf(target), c.written ? "new" : "earlier") << c.what;
    const struct stat st = statOf(target);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
    EXPECT_EQ(st.st_uid, c.owner ? c.owner : geteuid()) << c.what;
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"sheet.pdf"}) << c.what;
  }

  // A new file gets the mode the umask leaves.
  const mode_t mask = umask(022);
  EXPECT_TRUE(files::writeWhole(dir / "new.pdf", "new"));
  umask(mask);
  EXPECT_EQ(statOf(dir / "new.pdf").st_mode & 07777, 0644u);

  // A symbolic link is replaced, not followed.
  put(dir / "elsewhere", "kept");
  fs::create_symlink(dir / "elsewhere", dir / "link.pdf");
  EXPECT_TRUE(files::writeWhole(dir / "link.pdf", "new"));
  EXPECT_TRUE(S_ISREG(statOf(dir / "link.pdf").st_mode));
  EXPECT_EQ(contentOf(dir / "elsewhere"), "kept");
}

// The longest name the file system takes is taken, new or replacing; one
// byte more is refused by the file system itself.
TEST_F(WholeFileTest, NamesUpToTheLimitAreTaken) {
  const long longest = pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  const fs::path target = dir / (std::string(static_cast<std::size_t>(longest) - 4, 'n') + ".pdf");
  EXPECT_TRUE(files::writeWhole(target, "first")) << files::writeWhole(target, "first").cause;
  EXPECT_TRUE(files::writeWhole(target, "second"));
  EXPECT_EQ(contentOf(target), "second");
  const files::WriteResult tooLong =
      files::writeWhole(dir / (target.filename().string() + "x"), "x");
  EXPECT_EQ(tooLong.error, ENAMETOOLONG);
  EXPECT_EQ(namesIn(dir).size(), 1u);
}

TEST_F(WholeFileTest, SpecialTargetsAreWrittenToNeverReplaced) {
  // A FIFO: what a reader at the other end gets.
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string received;
  std::thread reader([&] { received = contentOf(fifo); });
  const std::string pdf(200 * 1024, 'p');
  EXPECT_TRUE(files::writeWhole(fifo, pdf));
  reader.join();
  EXPECT_EQ(received, pdf);
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

  // Links that stand for something else, as /dev/stdout does: to a FIFO,
  // and into /proc (here to a regular file open on a descriptor, as a
  // shell's "> file" leaves standard output). Written through, kept links.
  fs::create_symlink(fifo, dir / "to-fifo");
  reader = std::thread([&] { received = contentOf(fifo); });
  EXPECT_TRUE(files::writeWhole(dir / "to-fifo", "through"));
  reader.join();
  EXPECT_EQ(received, "through");
  put(dir / "behind", "earlier and longer");
  const int fd = open((dir / "behind").c_str(), O_WRONLY | O_CLOEXEC);
  fs::create_symlink("/proc/self/fd/" + std::to_string(fd), dir / "stdout");
  EXPECT_TRUE(files::writeWhole(dir / "stdout", "new"));
  close(fd);
  EXPECT_EQ(contentOf(dir / "behind"), "new");
  for (const char* link : {"to-fifo", "stdout"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
  fs::remove(dir / "to-fifo");
  fs::remove(dir / "stdout");
  fs::remove(dir / "behind");

  // A folder at the name.
  fs::create_directory(dir / "folder");
  EXPECT_EQ(files::writeWhole(dir / "folder", "x").error, EISDIR);
  EXPECT_EQ(files::writeWhole(dir / "folder/", "x").error, EISDIR);

  // Device nodes, as /dev/null and /dev/full are: written to, kept.
  if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  struct Device {
    const char* name;
    unsigned minor;
    int error;
  };
  for (const Device d : {Device{"null", 3, 0}, Device{"full", 7, ENOSPC}}) {
    const fs::path node = dir / d.name;
    ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, d.minor)), 0) << std::strerror(errno);
    EXPECT_EQ(files::writeWhole(node, pdf).error, d.error) << d.name;
    EXPECT_TRUE(S_ISCHR(statOf(node).st_mode)) << d.name;
  }
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"fifo", "folder", "full", "null"}));
}

// A hidden file of a process of this machine that has ended goes at the next
// write into its folder; one of a running process, and anything else, stays.
// One of another machine or process namespace goes only once nobody holds its
// lock and it has lain an hour.
TEST_F(WholeFileTest, LeftoversOfEndedProcessesAreRemoved) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  // ".drimo-HOST-" as this process names its own.
  const std::string ours = files::temporaryName().substr(0, 16);
  const std::string ended = ours + std::to_string(child) + "-AbC123";
  const std::string running = ours + std::to_string(getppid()) + "-AbC123";
  // Another namespace's writer, with the pid of one that ended here.
  const std::string elsewhereAlive = ".drimo-0badf00d-" + std::to_string(child) + "-AbC123";
  const std::string elsewhereOld = ".drimo-0badf00d-" + std::to_string(child) + "-XyZ789";
  const std::string elsewhereLocked = ".drimo-0badf00d-" + std::to_string(child) + "-LoCk42";
  for (const std::string& name :
       {ended, running, std::string(".drimo-notes"), elsewhereAlive, elsewhereOld, elsewhereLocked})
    put(dir / name, "x");
  const timespec hoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
  for (const std::string& name : {elsewhereOld, elsewhereLocked})
    utimensat(AT_FDCWD, (dir / name).c_str(), hoursAgo, 0);
  const int held = open((dir / elsewhereLocked).c_str(), O_RDONLY);
  const pid_t holder = fork();  // a lock of another process, as a live writer's
  if (holder == 0) {
    flock(held, LOCK_EX);
    pause();
    _exit(0);
  }
  close(held);
  usleep(100 * 1000);
  EXPECT_TRUE(files::writeWhole(dir / "sheet.pdf", "new"));
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  std::vector<std::string> expected = {running, ".drimo-notes", elsewhereAlive, elsewhereLocked,
                                       "sheet.pdf"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dir), expected);
}

// A process writing one version after another, stopped by a signal at a
// random moment: the file is one whole version, the process ends as the
// signal ends it, and no hidden file is left (after SIGKILL, none once the
// next write has run).
TEST_F(WholeFileTest, SignalsAtAnyMomentLeaveAWholeFile) {
  constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};
  constexpr std::size_t Size = 256 * 1024;
  const fs::path target = dir / "sheet.pdf";
  put(target, std::string(Size, 'a'));
  std::mt19937 random(18);
  for (int run = 0; run < 200; ++run) {
    const int signal = Signals[run % 4];
    const pid_t pid = fork();
    if (pid == 0) {
      for (char version = 'b';; version = version == 'z' ? 'b' : version + 1)
        files::writeWhole(target, std::string(Size, version));
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "run " << run;

    const std::string now = contentOf(target);
    ASSERT_EQ(now.size(), Size) << "run " << run;
    EXPECT_EQ(now.find_first_not_of(now[0]), std::string::npos) << "run " << run;
    if (signal == SIGKILL) files::writeWhole(dir / "other.pdf", "x");
    for (const std::string& name : namesIn(dir))
      EXPECT_FALSE(name.starts_with(".drimo-")) << "run " << run << " signal " << signal;
  }
}

}  // namespace
