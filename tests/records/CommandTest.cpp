// drimo-records as a shell runs it: exit codes, export → import round trip,
// forget, off and on. Every run points XDG_DATA_HOME at a temporary folder.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "records/RecordFile.h"
#include "records/RecordWriter.h"
#include "tests/records/RecordFixture.h"

namespace {

using recordtest::TempFolder;

struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the real program with the folder as XDG_DATA_HOME and input on stdin.
Outcome records(const TempFolder& home, const std::string& arguments, const std::string& input = "") {
  const std::string command = "printf '%s' '" + input + "' | env XDG_DATA_HOME='" + home.path() +
                              "' '" DRIMO_RECORDS_EXE "' " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Three drills as a window leaves them: finished with a miss, left, and
// one of a kind this version does not know.
void recordSomeDrills(const records::Location& where) {
  std::string cause;
  ASSERT_TRUE(records::makeFolder(where.folder, cause)) << cause;
  auto opened = records::openRecordFile(where.file(), 0, records::now());
  ASSERT_TRUE(opened.db) << opened.cause;
  records::RecordWriter writer(*opened.db);
  const std::int64_t t = 1'797'487'200'000LL;
  const std::vector<records::Event> events = {
      records::DrillStarted{11, "remainder", 10, {t, 540}},
      records::ProblemShown{11, 1, 30, 7, 4, 2, t + 10},
      records::WrongDigit{11, 1, "remainder", 3, t + 1210},
      records::RightAnswer{11, 1, t + 2345},
      records::ProblemShown{11, 2, 56, 7, 8, 0, t + 3000},
      records::RightAnswer{11, 2, t + 4001},
      records::DrillEnded{11, records::Results{9, 1, 90, 42}, {t + 42000, 540}},
      records::DrillStarted{0x7fffffffffffffffLL, "even", 20, {t + 60000, -300}},
      records::ProblemShown{0x7fffffffffffffffLL, 1, 8, 2, 4, 0, t + 60001},
      records::DrillEnded{0x7fffffffffffffffLL, std::nullopt, {t + 61000, -300}},
      records::DrillStarted{12, "fractions", 10, {t + 90000, 540}},
  };
  ASSERT_TRUE(writer.write(events, cause)) << cause;
}

TEST(RecordsCommand, ExitCodes) {
  TempFolder home;
  const struct {
    const char* arguments;
    int status;
  } cases[] = {
      {"", 2},           {"frobnicate", 2},  {"list extra", 2},     {"show", 2},
      {"show xyz", 2},   {"export --xml", 2}, {"export -o", 2},     {"import", 2},
      {"forget --no", 2}, {"--help", 0},      {"list", 0},          {"path", 0},
      {"show 00ab", 1},  {"import /nonexistent/file", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(records(home, c.arguments).status, c.status) << c.arguments;
  // Reading an empty home creates nothing.
  EXPECT_FALSE(std::filesystem::exists(home.path() + "/drimo"));
}

TEST(RecordsCommand, ExportImportRoundTripIsByteIdentical) {
  TempFolder first, second;
  recordSomeDrills(first.location());
  const std::string exported = first.path() + "/export.jsonl";
  ASSERT_EQ(records(first, "export -o " + exported).status, 0);
  const std::string json = fileText(exported);
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 3);

  const Outcome imported = records(second, "import " + exported);
  ASSERT_EQ(imported.status, 0) << imported.out;
  EXPECT_EQ(imported.out, "3 drills imported, 0 already recorded\n");
  const Outcome again = records(second, "import " + exported);
  EXPECT_EQ(again.out, "0 drills imported, 3 already recorded\n");
  EXPECT_TRUE(records(second, "export").out == json);
  EXPECT_TRUE(records(second, "export --csv").out == records(first, "export --csv").out);
}

TEST(RecordsCommand, ExportsSayWhatTheRecordHolds) {
  TempFolder home;
  recordSomeDrills(home.location());
  const std::string json = records(home, "export --json").out;
  EXPECT_NE(json.find("{\"id\":\"000000000000000b\",\"kind\":\"remainder\",\"size\":10,"
                      "\"started\":\"2026-12-17T15:00:00.000+09:00\",\"ended\":"
                      "\"2026-12-17T15:00:42.000+09:00\",\"finished\":true,\"first_try\":9,"
                      "\"mistakes\":1,\"rate\":90,\"seconds\":42,\"problems\":[{\"place\":1,"
                      "\"dividend\":30,\"divisor\":7,\"quotient\":4,\"remainder\":2,\"shown\":"
                      "\"2026-12-17T15:00:00.010+09:00\",\"wrong_digits\":[{\"cell\":\"remainder\","
                      "\"digit\":3,\"at\":1.200}],\"first_try\":false,\"seconds\":2.335}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"started\":\"2026-12-17T01:01:00.000-05:00\""), std::string::npos);
  const std::string csv = records(home, "export --csv").out;
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "ドリル,", 0), 0u);
  EXPECT_NE(csv.find(",あまりのあるわり算,10,"), std::string::npos);
  EXPECT_NE(csv.find(",30 ÷ 7,4 あまり 2,あまり3(1.200秒),いいえ,2.335\r\n"), std::string::npos);

  const Outcome list = records(home, "list");
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 4);
  EXPECT_LT(list.out.find("fractions"), list.out.find("remainder"));  // newest first
  const Outcome shown = records(home, "show 000000000000000B");
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("30 ÷ 7 = 4 … 2"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("remainder 3 at 1.200"), std::string::npos) << shown.out;
}

TEST(RecordsCommand, ImportRefusesABadFileWhole) {
  TempFolder home;
  const std::string good =
      "{\"id\":\"0a\",\"kind\":\"even\",\"size\":10,\"started\":\"2026-12-17T15:00:00.000+09:00\","
      "\"ended\":null,\"finished\":false,\"first_try\":null,\"mistakes\":null,\"rate\":null,"
      "\"seconds\":null,\"problems\":[]}";
  const std::string bad[] = {
      "not json",
      "{\"id\":\"0b\"}",
      std::string(good).replace(good.find("even"), 4, "=cmd|x"),
      std::string(good).replace(good.find("15:00"), 5, "25:00"),
      std::string(good).replace(good.find("\"size\":10"), 9, "\"size\":1e9"),
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
  };
  for (const std::string& line : bad) {
    std::ofstream(home.path() + "/in.jsonl") << good << "\n" << line << "\n";
    const Outcome run = records(home, "import " + home.path() + "/in.jsonl");
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.out.find("line 2"), std::string::npos) << run.out;
  }
  EXPECT_FALSE(std::filesystem::exists(home.location().file()));
}

TEST(RecordsCommand, ForgetAsksFirstAndDeletesEverything) {
  TempFolder home;
  recordSomeDrills(home.location());
  std::ofstream(home.location().file() + ".broken-20260101-000000") << "old";
  EXPECT_NE(records(home, "forget", "n\n").out.find("Nothing was deleted"), std::string::npos);
  const auto rows = [&] {
    const std::string list = records(home, "list").out;
    return std::count(list.begin(), list.end(), '\n') - 1;
  };
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(records(home, "forget", "y\n").status, 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(std::filesystem::exists(home.location().file() + ".broken-20260101-000000"));
  // Nothing of the drills is left in the file's bytes either.
  EXPECT_EQ(fileText(home.location().file()).find("fractions"), std::string::npos);
}

TEST(RecordsCommand, OffAndOn) {
  TempFolder home;
  EXPECT_EQ(records(home, "off").status, 0);
  EXPECT_TRUE(std::filesystem::exists(home.location().offMark()));
  EXPECT_TRUE(records::recordingOff(home.location()));
  EXPECT_EQ(records(home, "on").status, 0);
  EXPECT_FALSE(records::recordingOff(home.location()));
  EXPECT_EQ(records(home, "path").out, home.location().file() + "\n");
}

// Two children on one computer: each added has a folder and a desktop
// entry, --pupil reads that child's record only, and a name is checked
// before it names a folder.
TEST(RecordsCommand, ChildrenEachKeepTheirOwnRecord) {
  TempFolder home;
  EXPECT_EQ(records(home, "pupils add はなこ").status, 0);
  EXPECT_EQ(records(home, "pupils add 'Taro Y'").status, 0);
  EXPECT_EQ(records(home, "pupils list").out, "Taro Y\nはなこ\n");
  const records::Location family{home.path() + "/drimo"};
  recordSomeDrills(records::pupilLocation(family, "はなこ"));

  EXPECT_EQ(records(home, "--pupil はなこ path").out,
            home.path() + "/drimo/pupils/はなこ/records.sqlite3\n");
  EXPECT_NE(records(home, "--pupil はなこ list").out.find("remainder"), std::string::npos);
  EXPECT_EQ(records(home, "--pupil 'Taro Y' list").out.find("remainder"), std::string::npos);
  EXPECT_EQ(records(home, "list").out.find("remainder"), std::string::npos);  // the usual record

  const std::string entry = fileText(
      home.path() + "/applications/io.github.drimo.Drimo.pupil-e381afe381aae38193.desktop");
  EXPECT_NE(entry.find("Name=ドリモ（はなこ）\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\" --pupil \"はなこ\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\" --review --pupil \"はなこ\"\n"), std::string::npos) << entry;

  const struct {
    const char* arguments;
    int status;
    const char* says;
  } refused[] = {
      {"--pupil じろう list", 1, "no child named 'じろう'"},
      {"--pupil はなこ server status", 2, "not one child's record"},
      {"--pupil", 2, "--pupil needs a name"},
      {"pupils add ../x", 2, "cannot use the name '../x'"},
      {"pupils add 'a/b'", 2, "cannot use the name"},
      {"pupils add \"$(printf 'x\\033[2J')\"", 2, "'x\\x1b[2J'"},
      {"pupils add ''", 2, "the name is empty"},
      {"pupils remove じろう --yes", 1, "no child named"},
  };
  for (const auto& r : refused) {
    const Outcome run = records(home, r.arguments);
    EXPECT_EQ(run.status, r.status) << r.arguments << ": " << run.out;
    EXPECT_NE(run.out.find(r.says), std::string::npos) << r.arguments << ": " << run.out;
  }

  // The missed sheet of a child: that child's notebook, or no child at all.
  const auto worksheet = [&](const std::string& arguments) {
    const std::string command = "cd '" + home.path() + "' && env XDG_DATA_HOME='" + home.path() +
                                "' QT_QPA_PLATFORM=offscreen '" DRIMO_WORKSHEET_EXE "' " +
                                arguments + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   fileText(home.path() + "/out.txt")};
  };
  EXPECT_EQ(worksheet("missed --pupil はなこ -o hanako.pdf").status, 0);
  EXPECT_EQ(fileText(home.path() + "/hanako.pdf").substr(0, 4), "%PDF");
  EXPECT_EQ(worksheet("missed -o usual.pdf").status, 1);  // nothing in the usual notebook
  const Outcome unknown = worksheet("missed --pupil じろう -o jiro.pdf");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out,
            "drimo-worksheet: no child named 'じろう' on this computer (add one with: "
            "drimo-records pupils add NAME)\n");
  EXPECT_EQ(worksheet("even --pupil はなこ -o even.pdf").status, 2);

  EXPECT_EQ(records(home, "pupils remove はなこ", "n\n").status, 0);
  EXPECT_EQ(records(home, "pupils list").out, "Taro Y\nはなこ\n");
  EXPECT_EQ(records(home, "pupils remove はなこ", "y\n").status, 0);
  EXPECT_EQ(records(home, "pupils list").out, "Taro Y\n");
  EXPECT_FALSE(std::ifstream(
      home.path() + "/applications/io.github.drimo.Drimo.pupil-e381afe381aae38193.desktop"));
  EXPECT_FALSE(std::ifstream(home.path() + "/drimo/pupils/はなこ/records.sqlite3"));
}

}  // namespace
