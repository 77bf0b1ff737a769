// drimo-worksheet as a teacher's shell runs it: each preset to a PDF of one
// page, two with the answers; the sheets of one's own; and every kind of
// wrong input with its exit code, a message naming the cause and nothing
// left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/SheetOrder.h"
#include "command/CommandFixture.h"
#include "command/SavedSheets.h"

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
      // 行数 12 prints 12 rows of 4: the 90 on two pages.
      {{"even", "--layout", "12,4,1,7", "-o", "t.pdf"}, 2},
      {{"kuku", "--rows", "2-3", "--answers-file", "a.pdf", "-o", "t.pdf"}, 1},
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
      {{"even95"}, 2, "'even95' というプリントはありません"},
      {{"even90", "--color"}, 2, "'--color' というオプションはありません"},
      {{"times", "--rows", "1-10"}, 2, "'1-10'"},
      {{"even", "--count", "many"}, 2, "'many'"},
      {{"even", "--layout", "25x4"}, 2, "'25x4'"},
      // No arguments asks for the window, which needs a desktop.
      {{}, 1, "デスクトップ"},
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
      EXPECT_NE(r.err.find("使い方: drimo-worksheet"), std::string::npos) << args;
    else
      EXPECT_EQ(r.err.find("使い方:"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
  EXPECT_EQ(read("kept.pdf"), "an earlier sheet");
  EXPECT_EQ(files(), QStringList{"kept.pdf"});
  EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
}

// Every problem asked for is printed whole and large enough to write
// beside, or nothing is written: a layout that holds none, digits too small,
// cells too narrow or a count past the list is a wrong command line that
// names the number to change and what would fit.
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
      {{"even", "--layout", "-1,4,1,8"}, 2, "行数(G) が -1 では問題が１つも入りません"},
      {{"even", "--layout", "0,4,1,7"}, 2, "行数(G) を 1 以上"},
      {{"even", "--layout", "5,0,1,7"}, 2, "列数(L) を 1 以上"},
      {{"even", "--layout", "100000,100000,1,1"}, 2, "横文字数(YO) を 7 以上"},
      {{"hard", "--layout", "1,2147483647,2,8"}, 2, "小さすぎて"},
      {{"hard", "--layout", "2147483647,2147483647,2147483647,2147483647"}, 2, "小さすぎて"},
      {{"even", "--layout", "1,1,1,1"}, 2, "横文字数(YO) を 7 以上"},
      {{"remainder", "--layout", "10,4,1,5"}, 2, "横文字数(YO) を 8 以上"},
      {{"times", "--layout", "20,4,1,3"}, 2, "横文字数(YO) を 6 以上"},
      // Digits of about 2 mm: which number to lower, and to what.
      {{"even", "--layout", "22,11,1,7"}, 2, "列数(L) を 7 以下"},
      {{"remainder", "--count", "300", "--layout", "80,4,1,8"}, 2, "行数(G) を 46 以下"},
      {{"even", "--per-page", "500"}, 2, "1 ページの問題数を"},
      // More than the list holds: said, with the most there is.
      {{"even", "--count", "150"}, 2, "90 以下"},
      {{"times", "--rows", "2", "--count", "100"}, 2, "10 以下"},
      // Fits: more than a page holds goes on over pages.
      {{"remainder", "--count", "104"}, 0, ""},
      {{"remainder", "--count", "324", "--paper", "letter"}, 0, ""},
      {{"even", "--layout", "41,4,1,7"}, 0, ""},
      {{"hard", "--size", "x-large", "--per-page", "12"}, 0, ""},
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

// What the header and size options put on the page, as pdftotext reads the
// PDF: one page's text against the texts it must and must not hold.
TEST_F(SheetCommandTest, HeaderAndSizeAsThePdfSaysThem) {
  auto pageText = [&](const QString& file, int page) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page),
                                  dir.filePath(file), "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  };
  const QString today = QString::fromStdString(app::todayText());
  struct Case {
    QStringList args;
    int page;
    QStringList holds, lacks;
  };
  const Case cases[] = {
      {{"even90"}, 1, {"余りのないわり算９０題", today, "名前"}, {"組", "点数", "こたえ", "1/"}},
      {{"even90", "--title", "3年2組 テスト", "--no-date", "--no-name"},
       1,
       {"3年2組 テスト"},
       {today, "名前", "余りのないわり算"}},
      {{"even90", "--date", "12月18日（金）", "--class-fields", "--score"},
       1,
       {"12月18日（金）", "年", "組", "番", "点数", "／90"},
       {today}},
      {{"hard100", "--score", "50"}, 1, {"点数", "／50"}, {"／100"}},
      // The answer page: the title with こたえ, no name or score to fill in.
      {{"hard100", "--answers", "--score"},
       2,
       {"難しいのだけ１００題", "こたえ", today},
       {"名前", "点数"}},
      // Pages of one sheet are numbered; a class set's copies too.
      {{"remainder", "--count", "200"}, 2, {"2/2"}, {"1/2"}},
      {{"even90", "--copies", "2", "--answers"}, 3, {"No.1", "こたえ"}, {"No.2"}},
      {{"kuku", "--rows", "3", "--no-zero", "--answers"}, 2, {"3 ×4 ＝12", "こたえ"}, {}},
  };
  for (const Case& c : cases) {
    const Outcome r = run(QStringList(c.args) << "-o"
                                              << "h.pdf");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QString text = pageText("h.pdf", c.page);
    for (const QString& word : c.holds)
      EXPECT_TRUE(text.contains(word))
          << c.args.join(" ").toStdString() << ": " << word.toStdString();
    for (const QString& word : c.lacks)
      EXPECT_FALSE(text.contains(word))
          << c.args.join(" ").toStdString() << ": " << word.toStdString();
  }

  // Larger print, fewer problems on a page and more pages, never cut.
  int lastPages = 0, lastOnPage = 1000;
  for (const char* size : {"normal", "large", "x-large"}) {
    const Outcome r = run({"remainder", "--count", "100", "--size", size, "-o", "s.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int onPage = static_cast<int>(pageText("s.pdf", 1).count("÷"));
    EXPECT_LT(onPage, lastOnPage) << size;
    EXPECT_GT(pagesOf("s.pdf"), lastPages) << size;
    int all = 0;
    for (int page = 1; page <= pagesOf("s.pdf"); ++page)
      all += static_cast<int>(pageText("s.pdf", page).count("÷"));
    EXPECT_EQ(all, 100) << size;
    lastOnPage = onPage;
    lastPages = pagesOf("s.pdf");
  }

  // The answers in a file of their own: the questions' file has none.
  ASSERT_EQ(run({"even90", "--answers-file", "a.pdf", "-o", "q.pdf"}).exitCode, 0);
  EXPECT_EQ(pagesOf("q.pdf"), 1);
  EXPECT_EQ(pagesOf("a.pdf"), 1);
  EXPECT_TRUE(pageText("a.pdf", 1).contains("こたえ"));
}

// A sheet kept by name (as the window keeps it) prints with --saved; the
// options after it change it.
TEST_F(SheetCommandTest, SavedSheetPrintsByName) {
  const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  app::SheetOrder order;
  order.kind = app::SheetKind::Remainder;
  order.count = 30;
  order.title = "3年2組";
  order.answers = true;
  EXPECT_FALSE(command::saveSheet("水曜日", order));
  EXPECT_EQ(
      command::argumentsOf(order),
      (std::vector<std::string>{"remainder", "--count", "30", "--title", "3年2組", "--answers"}));
  qputenv("XDG_CONFIG_HOME", realConfig);

  Outcome r = run({"--saved", "水曜日", "-o", "w.pdf"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pagesOf("w.pdf"), 2);
  r = run({"--saved", "水曜日", "--count", "200", "-o", "w.pdf"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pagesOf("w.pdf"), 4);
  r = run({"--saved", "木曜日"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("木曜日"), std::string::npos) << r.err;
}

// Under a Japanese locale (made for the test, as the locales package
// allows) every message is Japanese, the system's own causes too.
TEST_F(SheetCommandTest, MessagesUnderAJapaneseLocale) {
  if (!QFileInfo::exists("/usr/share/i18n/locales/ja_JP"))
    GTEST_SKIP() << "needs the locales package (localedef and its ja_JP source)";
  QTemporaryDir locales;
  QProcess localedef;
  localedef.start("localedef", {"-i", "ja_JP", "-f", "UTF-8", locales.filePath("ja_JP.UTF-8")});
  ASSERT_TRUE(localedef.waitForFinished(120000));
  if (!QFileInfo(locales.filePath("ja_JP.UTF-8")).isDir()) GTEST_SKIP() << "localedef failed";
  env.insert("LOCPATH", locales.path());
  env.insert("LANG", "ja_JP.UTF-8");
  env.insert("LC_ALL", "ja_JP.UTF-8");
  struct Case {
    QStringList args;
    std::string said;
  };
  const Case cases[] = {
      {{"even90", "--paper", "A3"}, "用紙 'A3' はありません"},
      {{"missed", "--since", "2026-13-45"}, "日付 '2026-13-45' は"},
      {{"times", "--rows", "0", "--no-zero"}, "印刷する段がありません"},
      {{"even", "--layout", "0,4,1,7"}, "行数(G) を 1 以上"},
      {{"even", "--count", "150"}, "90 以下"},
      {{"even90", "-o", "missing/x.pdf"}, "そのようなファイルやディレクトリはありません"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    for (const char* english : {"is not", "unknown", "cannot", "No such", "usage"})
      EXPECT_EQ(r.err.find(english), std::string::npos) << r.err;
  }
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
