// drimo-worksheet's PDF under the faults a teacher's machine can bring: a
// full disk, a size limit and a read-only file leave the earlier file byte
// for byte, exit 1 and say why; a FIFO, a device and standard output are
// written to, never replaced; a signal at any moment leaves the earlier file
// or a whole new one and no hidden file; names reach the terminal escaped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "SmallDisk.h"
#include "command/CommandFixture.h"

namespace {

// In the sanitizer build, which continuous integration runs, the long run.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SignalRuns = 200;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int SignalRuns = 200;
#else
constexpr int SignalRuns = 24;
#endif
#else
constexpr int SignalRuns = 24;
#endif

class WriteFaultsTest : public CommandTest {
 protected:
  // A hidden file in the folder or on the small disk in it.
  bool hiddenLeft() const {
    for (const QString& folder : {dir.path(), dir.filePath("disk")})
      for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith('.')) return true;
    return false;
  }
  bool wholePdf(const QByteArray& bytes) const {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
  }
};

TEST_F(WriteFaultsTest, FaultsKeepTheEarlierFileAndSayWhy) {
  const SmallDisk disk(dir.filePath("disk").toStdString(), "256k");
  struct Case {
    const char* fault;
    QString target;
    std::function<void()> before;
    QString script;
    int exitCode;
    std::string said;
  };
  const Case cases[] = {
      {"disk full", "disk/sheet.pdf", [&] { disk.fillLeaving(8 * 1024); },
       R"("$W" remainder100 --answers -o disk/sheet.pdf)", 1, "No space left on device"},
      {"size limit", "sheet.pdf", [] {},
       R"(ulimit -f 8; exec "$W" remainder100 --answers -o sheet.pdf)", 1, "File too large"},
      {"read-only", "sheet.pdf",
       [&] { QFile::setPermissions(dir.filePath("sheet.pdf"), QFile::ReadOwner); },
       R"("$W" remainder100 -o sheet.pdf)", 1, "read-only"},
      {"read-only, forced", "sheet.pdf", [] {}, R"("$W" remainder100 -o sheet.pdf --force)", 0, ""},
  };
  for (const Case& c : cases) {
    if (c.target.startsWith("disk/") && !disk.ok()) {
      std::cout << "[ SKIPPED  ] " << c.fault << ": " << disk.reason() << "\n";
      continue;
    }
    ASSERT_EQ(run({"even90", "--seed", "3", "--force", "-o", c.target}).exitCode, 0) << c.fault;
    const QByteArray earlier = read(c.target);
    c.before();
    const Outcome r = runShell(c.script);
    disk.empty();
    EXPECT_EQ(r.exitCode, c.exitCode) << c.fault << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.fault << "\n" << r.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(read(c.target), earlier) << c.fault;
    } else {
      EXPECT_TRUE(wholePdf(read(c.target)));
      EXPECT_NE(read(c.target), earlier) << c.fault;
    }
    EXPECT_FALSE(hiddenLeft()) << c.fault;
  }
}

TEST_F(WriteFaultsTest, SpecialTargetsAreWrittenToNeverReplaced) {
  // A FIFO, as for a reader at its other end.
  ASSERT_EQ(mkfifo(dir.filePath("fifo").toLocal8Bit().constData(), 0644), 0);
  QByteArray received;
  std::thread reader([&] { received = read("fifo"); });
  EXPECT_EQ(run({"even90", "-o", "fifo"}).exitCode, 0);
  reader.join();
  EXPECT_TRUE(wholePdf(received));

  // Standard output, and output that fails: a full device, for the PDF,
  // the help and the version.
  const Outcome out = run({"even90", "-o", "-"});
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_TRUE(wholePdf(QByteArray::fromStdString(out.out)));
  for (const char* script : {R"("$W" even90 -o - >/dev/full)", R"("$W" --help >/dev/full)",
                             R"("$W" --version >/dev/full)"}) {
    const Outcome r = runShell(script);
    EXPECT_EQ(r.exitCode, 1) << script;
    EXPECT_NE(r.err.find("drimo-worksheet: 標準出力に書けません"), std::string::npos)
        << script << "\n"
        << r.err;
  }

  // Device nodes, as /dev/null and /dev/full are, made in the folder.
  if (geteuid() == 0) {
    for (const auto& [name, minor, exitCode] :
         {std::tuple{"null", 3u, 0}, std::tuple{"full", 7u, 1}}) {
      const QByteArray node = dir.filePath(name).toLocal8Bit();
      ASSERT_EQ(mknod(node.constData(), S_IFCHR | 0666, makedev(1, minor)), 0);
      EXPECT_EQ(run({"even90", "-o", name}).exitCode, exitCode) << name;
      struct stat st {};
      EXPECT_EQ(lstat(node.constData(), &st), 0);
      EXPECT_TRUE(S_ISCHR(st.st_mode)) << name;
    }
  }
  EXPECT_FALSE(hiddenLeft());
}

// The program stopped at random moments of its run; it is a whole sheet or
// the earlier one, and nothing hidden is left (after SIGKILL, none once the
// next run has written into the folder).
TEST_F(WriteFaultsTest, SignalsAtAnyMomentLeaveAWholeFile) {
  ASSERT_EQ(run({"hard100", "--seed", "1", "-o", "sheet.pdf"}).exitCode, 0);
  QElapsedTimer clock;
  clock.start();
  run({"remainder100", "--answers", "-o", "other.pdf"});
  const qint64 runTime = clock.nsecsElapsed() / 1000;

  constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};
  std::mt19937 random(18);
  int replaced = 0;
  for (int n = 0; n < SignalRuns; ++n) {
    const int signal = Signals[n % 4];
    const QByteArray earlier = read("sheet.pdf");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(DRIMO_WORKSHEET_EXE, {"remainder100", "--answers", "-o", "sheet.pdf"});
    ASSERT_TRUE(process.waitForStarted());
    QThread::usleep(std::uniform_int_distribution<qint64>(0, runTime)(random));
    if (process.state() == QProcess::Running) kill(static_cast<pid_t>(process.processId()), signal);
    ASSERT_TRUE(process.waitForFinished(60000));

    const QByteArray now = read("sheet.pdf");
    EXPECT_TRUE(now == earlier || (wholePdf(now) && pagesOf("sheet.pdf") == 2)) << "run " << n;
    replaced += now != earlier;
    if (signal == SIGKILL) run({"even90", "-o", "other.pdf"});
    EXPECT_FALSE(hiddenLeft()) << "run " << n << " signal " << signal << ": "
                               << files().join(" ").toStdString();
  }
  std::cout << "[          ] " << SignalRuns << " runs, stopped before the new sheet in "
            << SignalRuns - replaced << "\n";
}

TEST_F(WriteFaultsTest, EmptyPlatformCountsAsUnsetAndNamesAreShownEscaped) {
  env.insert("QT_QPA_PLATFORM", "");
  const Outcome r = run({"even90"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "even90.pdf\n");

  const Outcome named = run({"even90", "-o", "a\nb\x1b[2J.pdf"});
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_EQ(named.out, "a\\x0ab\\x1b[2J.pdf\n");
  const Outcome queue = run({"even90", "--printer", "lab\x1b]0;x\x07"});
  EXPECT_EQ(queue.exitCode, 1);
  EXPECT_NE(queue.err.find("lab\\x1b]0;x\\x07"), std::string::npos) << queue.err;
  EXPECT_EQ(queue.err.find('\x1b'), std::string::npos);

  // A value that looks like the help option is the option's.
  EXPECT_EQ(run({"even90", "-o", "-h"}).exitCode, 0);
  EXPECT_TRUE(wholePdf(read("-h")));
}

}  // namespace
