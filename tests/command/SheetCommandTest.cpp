// drimo-worksheet as a teacher's shell runs it: each preset to a PDF of one
// page, two with the answers; the sheets of one's own; and every kind of
// wrong input with its exit code, a message naming the cause and nothing
// left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "command/CommandFixture.h"

namespace {

using SheetCommandTest = CommandTest;

TEST_F(SheetCommandTest, EachPresetIsOnePageAndTwoWithItsAnswers) {
  for (const char* preset : {"even90", "remainder100", "hard100", "times81"}) {
    const QString file = QString(preset) + ".pdf";
    Outcome r = run({preset});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, file.toStdString() + "\n");
    EXPECT_TRUE(read(file).startsWith("%PDF-")) << preset;
    EXPECT_EQ(pagesOf(file), 1) << preset;

    r = run({preset, "--answers", "--seed", "11"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pagesOf(file), 2) << preset;
  }
  // Nothing but the four files, no temporary one left.
  EXPECT_EQ(files().size(), 4) << files().join(" ").toStdString();
}

TEST_F(SheetCommandTest, SheetsOfOnesOwnAndLetterPaper) {
  struct Case {
    QStringList args;
    int pages;
  };
  const Case cases[] = {
      {{"times", "--rows", "2,3", "--no-zero", "--answers", "-o", "t.pdf"}, 2},
      {{"even", "--count", "162", "--layout", "41,4,1,7", "-o", "t.pdf"}, 1},
      {{"remainder", "--count", "12", "--no-name", "-o", "t.pdf"}, 1},
      // Beyond a page (104 fit): further pages, each with its answers.
      {{"remainder", "--count", "200", "--answers", "-o", "t.pdf"}, 4},
      {{"times", "--count", "99", "-o", "t.pdf"}, 2},
      {{"even", "--paper", "b5", "-o", "t.pdf"}, 1},
      {{"hard", "--paper", "B4", "--answers", "-o", "t.pdf"}, 2},
      {{"even90", "--copies", "3", "--answers", "-o", "t.pdf"}, 6},
      {{"hard", "--count", "50", "--answers", "--paper", "letter", "-o", "t.pdf"}, 2},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pagesOf("t.pdf"), c.pages) << c.args.join(" ").toStdString();
  }
  // The last was on letter paper, 8.5 × 11 inches.
  EXPECT_TRUE(read("t.pdf").contains("/MediaBox [0 0 612.000000 792.000000]"));
}

TEST_F(SheetCommandTest, WrongInputEndsWithItsExitCodeAndLeavesNothing) {
  QFile existing(dir.filePath("kept.pdf"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("an earlier sheet");
  existing.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

  struct Case {
    QStringList args;
    int exitCode;
    std::string cause;
  };
  const Case cases[] = {
      {{"even95"}, 2, "unknown sheet 'even95'"},
      {{"even90", "--color"}, 2, "unknown option '--color'"},
      {{"times", "--rows", "1-10"}, 2, "'1-10'"},
      {{"even", "--count", "many"}, 2, "'many'"},
      {{"even", "--layout", "25x4"}, 2, "'25x4'"},
      // No arguments asks for the window, which needs a desktop.
      {{}, 1, "needs a graphical desktop"},
      {{"even90", "-o", "missing/sheet.pdf"}, 1, "No such file or directory"},
      {{"even90", "-o", "folder"}, 1, "Is a directory"},
      {{"even90", "-o", "kept.pdf/sheet.pdf"}, 1, "Not a directory"},
      {{"even90", "--printer", "drimo-no-such-queue"}, 1, "drimo-no-such-queue"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    const std::string args = c.args.join(" ").toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.cause), std::string::npos) << args << "\n" << r.err;
    EXPECT_TRUE(r.err.starts_with("drimo-worksheet: ")) << r.err;
    if (c.exitCode == 2)
      EXPECT_NE(r.err.find("usage: drimo-worksheet"), std::string::npos) << args;
    else
      EXPECT_EQ(r.err.find("usage:"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
  EXPECT_EQ(read("kept.pdf"), "an earlier sheet");
  EXPECT_EQ(files(), QStringList{"kept.pdf"});
  EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
}

// Every problem asked for is printed whole, or nothing is written: a layout
// that holds none, or whose cells cannot hold a problem, is a wrong command
// line that says what would fit.
TEST_F(SheetCommandTest, NonsenseLayoutsAndCountsAreRefusedBeforeWriting) {
  QFile existing(dir.filePath("kept.pdf"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("an earlier sheet");
  existing.close();
  struct Case {
    QStringList args;
    int exitCode;
    std::string said;
  };
  const Case cases[] = {
      {{"even", "--layout", "-1,4,1,8"}, 2, "１つも入りません"},
      {{"even", "--layout", "0,4,1,7"}, 2, "１つも入りません"},
      {{"even", "--layout", "100000,100000,1,1"}, 2, "横文字数を 7 以上"},
      {{"hard", "--layout", "1,2147483647,2,8"}, 2, "１つも入りません"},
      {{"hard", "--layout", "2147483647,2147483647,2147483647,2147483647"}, 2, "１つも入りません"},
      {{"even", "--layout", "1,1,1,1"}, 2, "横文字数を 7 以上"},
      {{"remainder", "--layout", "10,4,1,5"}, 2, "横文字数を 8 以上"},
      {{"times", "--layout", "20,4,1,3"}, 2, "横文字数を 6 以上"},
      // Fits: the last row whole on the page; a count capped by a short list;
      // more than a page holds goes on over pages.
      {{"remainder", "--count", "104"}, 0, ""},
      {{"remainder", "--count", "324", "--paper", "letter"}, 0, ""},
      {{"times", "--rows", "2", "--count", "100"}, 0, ""},
      {{"even", "--count", "162", "--layout", "41,4,1,7"}, 0, ""},
  };
  for (const Case& c : cases) {
    const Outcome r = run(QStringList(c.args) << "-o"
                                              << "kept.pdf");
    const std::string args = c.args.join(" ").toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << args << "\n" << r.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(read("kept.pdf"), "an earlier sheet") << args;
    }
  }
  EXPECT_EQ(files(), QStringList{"kept.pdf"});
}

TEST_F(SheetCommandTest, FolderWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
  QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
  const Outcome r = run({"even90", "-o", "locked/sheet.pdf"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_TRUE(QDir(dir.filePath("locked")).isEmpty());
}

TEST_F(SheetCommandTest, HelpAndVersion) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("かけ算九九逆８１題"), std::string::npos);
  r = run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.starts_with("drimo-worksheet ")) << r.out;
  EXPECT_TRUE(files().isEmpty());
}

}  // namespace
