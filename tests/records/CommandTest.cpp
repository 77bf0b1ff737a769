// drimo-records as a shell runs it: exit codes, export → import round trip,
// forget, off and on. Every run points XDG_DATA_HOME at a temporary folder.
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "SmallDisk.h"
#include "records/RecordFile.h"
#include "records/RecordWriter.h"
#include "tests/records/RecordFixture.h"

namespace {

using recordtest::TempFolder;

// Status stays -1 when popen fails or the child did not exit normally, such as when a signal
// killed it, so it never matches an expected exit code. The field out holds standard output and
// standard error together, because both helpers redirect 2>&1.
struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the real program with the folder as XDG_DATA_HOME and input on stdin.
Outcome records(const TempFolder& home, const std::string& arguments, const std::string& input = "") {
  // printf '%s' passes the input to stdin as it is, with no newline added and no % in it read as a
  // format. The input sits inside single quotes, so it must hold no single quote.
  // DRIMO_RECORDS_EXE is a string literal joined to the text around it at compile time.
  const std::string command = "printf '%s' '" + input + "' | env XDG_DATA_HOME='" + home.path() +
                              "' '" DRIMO_RECORDS_EXE "' " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  // The output is read in 4096-byte chunks until fread returns 0 at the end of the pipe, because
  // an export can be longer than one chunk.
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  // pclose waits for the shell and returns its wait status. For the pipeline, that is the status
  // of its last command, env, which runs the program.
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs a shell script in the folder, "$R" the real program, with the
// folder as XDG_DATA_HOME; what it wrote on both outputs.
Outcome shell(const TempFolder& home, const std::string& script) {
  // The script is written inside the temporary folder, so it goes away with that folder.
  const std::string path = home.path() + "/script.sh";
  // The temporary ofstream flushes and closes at the end of this statement, before popen runs the
  // script. Because XDG_DATA_HOME is exported, commands started under timeout or setpriv also see
  // the folder. Exit 99 is a code that no case expects.
  std::ofstream(path) << "cd '" << home.path() << "' || exit 99\nR='" DRIMO_RECORDS_EXE "'\n"
                      << "export XDG_DATA_HOME='" << home.path() << "'\n"
                      << script << "\n";
  Outcome run;
  // The shell's own messages, such as a failed redirection or ulimit, also land in out.
  FILE* pipe = ::popen(("sh '" + path + "' 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // The script's status is that of its last command, unless the script exits earlier.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Three drills as a window leaves them: finished with a miss, left, and
// one of a kind this version does not know.
void recordSomeDrills(const records::Location& where) {
  std::string cause;
  // An ASSERT inside a void helper only returns from the helper; the calling test goes on.
  ASSERT_TRUE(records::makeFolder(where.folder, cause)) << cause;
  // On failure, opened.db is empty and opened.cause says why.
  auto opened = records::openRecordFile(where.file(), 0, records::now());
  ASSERT_TRUE(opened.db) << opened.cause;
  records::RecordWriter writer(*opened.db);
  // Every event time below is t plus milliseconds, so the exports compare as fixed text. For
  // example, the wrong digit at t+1210 on a problem shown at t+10 is exported as 1.200 seconds.
  const std::int64_t t = 1'797'487'200'000LL;
  // This builds three drills. Id 11 is finished with one wrong remainder digit. The largest int64
  // id is ended without results. Id 12 is only started. The pairs 540 and -300 go with the +09:00
  // and -05:00 offsets that the export test expects.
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
  // Exit 2 is for usage errors: an unknown command, a missing or extra argument, or a bad option.
  // Exit 0 is for help and plain reads. Exit 1 is for a valid command that fails.
  const struct {
    const char* arguments;
    int status;
  } cases[] = {
      {"", 2},           {"frobnicate", 2},  {"list extra", 2},     {"show", 2},
      {"show xyz", 2},   {"export --xml", 2}, {"export -o", 2},     {"import", 2},
      {"forget --no", 2}, {"--help", 0},      {"list", 0},          {"path", 0},
      {"show 00ab", 1},  {"import /nonexistent/file", 1},
  };
  // Every case runs against the same empty home.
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
  // One line per drill: three lines, including the one left unfinished and the one only started.
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 3);

  const Outcome imported = records(second, "import " + exported);
  ASSERT_EQ(imported.status, 0) << imported.out;
  // The second import of the same file adds nothing and counts all three as already recorded.
  EXPECT_EQ(imported.out, "3 drills imported, 0 already recorded\n");
  const Outcome again = records(second, "import " + exported);
  EXPECT_EQ(again.out, "0 drills imported, 3 already recorded\n");
  // A record rebuilt by import must export the same bytes as the one the events were written to.
  EXPECT_TRUE(records(second, "export").out == json);
  EXPECT_TRUE(records(second, "export --csv").out == records(first, "export --csv").out);
}

TEST(RecordsCommand, ExportsSayWhatTheRecordHolds) {
  TempFolder home;
  recordSomeDrills(home.location());
  const std::string json = records(home, "export --json").out;
  // The fields rate 90, seconds 42, first_try 9 and mistakes 1 come straight from
  // Results{9,1,90,42}. The problem's seconds 2.335 is the right answer at t+2345 minus the shown
  // time t+10, and its first_try is false because of the wrong digit.
  EXPECT_NE(json.find("{\"id\":\"000000000000000b\",\"kind\":\"remainder\",\"size\":10,"
                      "\"started\":\"2026-12-17T15:00:00.000+09:00\",\"ended\":"
                      "\"2026-12-17T15:00:42.000+09:00\",\"finished\":true,\"first_try\":9,"
                      "\"mistakes\":1,\"rate\":90,\"seconds\":42,\"problems\":[{\"place\":1,"
                      "\"dividend\":30,\"divisor\":7,\"quotient\":4,\"remainder\":2,\"shown\":"
                      "\"2026-12-17T15:00:00.010+09:00\",\"wrong_digits\":[{\"cell\":\"remainder\","
                      "\"digit\":3,\"at\":1.200}],\"first_try\":false,\"seconds\":2.335}"),
            std::string::npos)
      << json;
  // The second drill keeps its own -300 offset rather than taking the first drill's.
  EXPECT_NE(json.find("\"started\":\"2026-12-17T01:01:00.000-05:00\""), std::string::npos);
  const std::string csv = records(home, "export --csv").out;
  // rfind at position 0 is a prefix test: the CSV starts with a UTF-8 byte-order mark and then the
  // heading.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "ドリル,", 0), 0u);
  // Ids stay text in a spreadsheet.
  EXPECT_NE(csv.find("\r\n\"=\"\"000000000000000b\"\"\",あまりのあるわり算,"), std::string::npos)
      << csv;
  EXPECT_NE(csv.find(",あまりのあるわり算,10,"), std::string::npos);
  // A problem row holds the problem, the answer, each wrong digit with its time, whether it was
  // right first try, and the seconds.
  EXPECT_NE(csv.find(",30 ÷ 7,4 あまり 2,あまり3(1.200秒),いいえ,2.335\r\n"), std::string::npos);

  const Outcome list = records(home, "list");
  // The four lines are one heading plus one per drill.
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 4);
  // The fractions drill started last, at t+90000.
  EXPECT_LT(list.out.find("fractions"), list.out.find("remainder"));  // newest first
  // The id is given in upper case and still found.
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
  // The bad lines are: not JSON, a line missing fields, a kind starting with =, an hour of 25, a
  // size of 1e9, and deeply nested arrays.
  const std::string bad[] = {
      "not json",
      "{\"id\":\"0b\"}",
      std::string(good).replace(good.find("even"), 4, "=cmd|x"),
      std::string(good).replace(good.find("15:00"), 5, "25:00"),
      std::string(good).replace(good.find("\"size\":10"), 9, "\"size\":1e9"),
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
  };
  for (const std::string& line : bad) {
    // The file is rewritten on each pass with the good line first.
    std::ofstream(home.path() + "/in.jsonl") << good << "\n" << line << "\n";
    const Outcome run = records(home, "import " + home.path() + "/in.jsonl");
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.out.find("line 2"), std::string::npos) << run.out;
  }
  // No record file was ever created, so the good line of any pass was not stored: import is all or
  // nothing.
  EXPECT_FALSE(std::filesystem::exists(home.location().file()));
}

TEST(RecordsCommand, ForgetAsksFirstAndDeletesEverything) {
  TempFolder home;
  recordSomeDrills(home.location());
  // These are files beside the record that forget must also delete.
  std::ofstream(home.location().file() + ".broken-20260101-000000") << "old";
  std::ofstream(home.location().file() + ".pending") << "drimo pending events 1\n";
  // Answering n keeps everything, which the next count checks.
  EXPECT_NE(records(home, "forget", "n\n").out.find("Nothing was deleted"), std::string::npos);
  // The row count is the list's lines minus the heading.
  const auto rows = [&] {
    const std::string list = records(home, "list").out;
    return std::count(list.begin(), list.end(), '\n') - 1;
  };
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(records(home, "forget", "y\n").status, 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(std::filesystem::exists(home.location().file() + ".broken-20260101-000000"));
  EXPECT_FALSE(std::filesystem::exists(home.location().file() + ".pending"));
  // Nothing of the drills is left in the file's bytes either.
  EXPECT_EQ(fileText(home.location().file()).find("fractions"), std::string::npos);
}

TEST(RecordsCommand, OffAndOn) {
  TempFolder home;
  EXPECT_EQ(records(home, "off").status, 0);
  // off leaves a mark file, and recordingOff reads the same mark within this process.
  EXPECT_TRUE(std::filesystem::exists(home.location().offMark()));
  EXPECT_TRUE(records::recordingOff(home.location()));
  EXPECT_EQ(records(home, "on").status, 0);
  EXPECT_FALSE(records::recordingOff(home.location()));
  EXPECT_EQ(records(home, "path").out, home.location().file() + "\n");
}

// Every way the commands meet a shell, as good Unix tools do: help for each
// command, exit 1 with a message when nothing could be written, names from
// outside escaped, a FIFO refused at once, links to devices written through.
TEST(RecordsCommand, BehavesAsAUnixToolShould) {
  TempFolder home;
  recordSomeDrills(home.location());
  // Each case gives a script, the status expected, and a piece of text that must appear in the
  // output.
  const struct {
    const char* script;
    int status;
    const char* said;  // in what was written, when given
  } cases[] = {
      {R"sh("$R" import --help)sh", 0, "usage: drimo-records import FILE"},
      {R"sh("$R" list --help)sh", 0, "usage: drimo-records list"},
      {R"sh("$R" export -o x --help)sh", 0, "usage: drimo-records export"},
      {R"sh("$R" server add-pupil --help)sh", 0, "server"},
      {R"sh("$R" --help >/dev/full)sh", 1, "cannot write to standard output"},
      {R"sh("$R" list >/dev/full)sh", 1, "No space left on device"},
      {R"sh("$R" path >/dev/full)sh", 1, "No space left on device"},
      {R"sh("$R" path >&-)sh", 1, "cannot write to standard output"},
      {R"sh({ sleep 0.3; "$R" --help; echo "exit $?" >&2; } | true)sh", 0, "exit 1"},
      {R"sh(ulimit -f 0; "$R" export > out.jsonl)sh", 1, "File too large"},
      {R"sh(ulimit -f 0; "$R" list > out.txt)sh", 1, "File too large"},
      {R"sh(ulimit -f 0; "$R" export -o out.jsonl; test ! -e out.jsonl)sh", 1, "File too large"},
      {R"sh("$R" show "$(printf '\033[2J')")sh", 2, "\\x1b[2J"},
      {R"sh("$R" "$(printf 'x\033]0;t\007')")sh", 2, "unknown command x\\x1b]0;t\\x07"},
      {R"sh("$R" import "$(printf 'in\rput')")sh", 1, "cannot read in\\x0dput"},
      {R"sh("$R" export -o "$(printf 'no\nfolder')/x")sh", 1, "cannot write no\\x0afolder/x"},
      // A symbolic link into /proc, as /dev/stdout is: written through, kept.
      {R"sh(ln -s /proc/self/fd/1 out && "$R" export -o out > real && test -L out && grep -c '"id"' real)sh",
       0, "3"},
  };
  // All cases share one home that already holds the three drills.
  for (const auto& c : cases) {
    const Outcome run = shell(home, c.script);
    EXPECT_EQ(run.status, c.status) << c.script << "\n" << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << c.script << "\n" << run.out;
    // No raw ESC byte may reach the output, even when an argument held one; such bytes appear as
    // \x1b escapes.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << c.script;
    // This removes the link made by the last case, so a rerun starts without it.
    std::filesystem::remove(home.path() + "/out");
  }
}

TEST(RecordsCommand, AFifoAsTheRecordIsRefusedAtOnce) {
  TempFolder home;
  std::filesystem::create_directories(home.location().folder);
  // The record path is made a FIFO. Reading it would wait for a writer, so timeout 5 bounds each
  // run; a hung run would exit 124 and fail the check for 1.
  ASSERT_EQ(::mkfifo(home.location().file().c_str(), 0600), 0);
  for (const char* command : {"list", "export", "show 0b", "import /dev/null"}) {
    const Outcome run = shell(home, std::string("timeout 5 \"$R\" ") + command);
    EXPECT_EQ(run.status, 1) << command << ": " << run.out;
    EXPECT_NE(run.out.find("not a regular file"), std::string::npos) << command << ": " << run.out;
  }
}

// Reading never needs to write: a read-only folder (as an ordinary user), a
// read-only mount, a full disk (as root), an empty file.
TEST(RecordsCommand, ReadsARecordItCannotWriteBeside) {
  struct Case {
    const char* where;
    std::string prepare;  // run by the shell as root, after the drills are recorded
    std::string asUser;   // prefix that runs the command as another user, if any
  };
  // Root passes permission checks, so as root the read-only folder case runs the program as
  // nobody.
  const bool root = ::geteuid() == 0;
  // Each prepare step runs after the drills are recorded; drimo2 is a mount point made beside
  // drimo.
  const Case cases[] = {
      // The program copied where nobody may run it, wherever the build is.
      {"read-only folder", "cp \"$R\" r && chmod -R a+rX . && chmod 555 drimo",
       root ? "R=\"$PWD/r\" && setpriv --reuid=nobody --regid=nogroup --clear-groups " : ""},
      {"read-only mount",
       "mount -t tmpfs -o size=1m tmpfs drimo2 && cp drimo/records.sqlite3 drimo2/ "
       "&& mount -o remount,ro drimo2 && mount --bind drimo2 drimo",
       ""},
      {"full disk",
       "mount -t tmpfs -o size=1m tmpfs drimo2 && cp drimo/records.sqlite3 drimo2/ && "
       "(cat /dev/zero > drimo2/filler 2>/dev/null; true) && mount --bind drimo2 drimo",
       ""},
  };
  TempFolder probe;
  // Cases with an empty asUser are skipped, with SmallDisk's reason, when canMount.ok() is false.
  // As a non-root user, that includes the read-only folder case.
  const SmallDisk canMount(probe.path() + "/disk", "64k");
  for (const Case& c : cases) {
    if (c.asUser.empty() && !canMount.ok()) {
      std::cout << "[ SKIPPED  ] " << c.where << ": " << canMount.reason() << "\n";
      continue;
    }
    // Each case uses a fresh home.
    TempFolder home;
    recordSomeDrills(home.location());
    std::filesystem::create_directories(home.path() + "/drimo2");
    const Outcome prepared = shell(home, c.prepare);
    const Outcome list = shell(home, c.asUser + "\"$R\" list");
    const Outcome exported = shell(home, c.asUser + "\"$R\" export --csv");
    // Unmounting and restoring the mode happen before the assertions, because a failing ASSERT
    // returns from the test and would leave mounts and a mode-555 folder behind.
    shell(home, "umount -l drimo 2>/dev/null; umount -l drimo2 2>/dev/null; chmod 755 drimo");
    ASSERT_EQ(prepared.status, 0) << c.where << ": " << prepared.out;
    EXPECT_EQ(list.status, 0) << c.where << ": " << list.out;
    // Four lines means the heading plus three drills, read without writing.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 4) << c.where << ": " << list.out;
    EXPECT_EQ(exported.status, 0) << c.where << ": " << exported.out;
  }

  TempFolder empty;
  std::filesystem::create_directories(empty.location().folder);
  // This makes a zero-byte record file.
  std::ofstream(empty.location().file()).close();
  // The commands are joined with &&, so "no drill 0b" in the output shows that list and export
  // succeeded and exit 1 came from show. The absence of "no such table" shows the empty file is
  // read as an empty record.
  const Outcome list = shell(empty, R"sh("$R" list && "$R" export && "$R" show 0b)sh");
  EXPECT_EQ(list.status, 1) << list.out;
  EXPECT_NE(list.out.find("no drill 0b"), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find("no such table"), std::string::npos) << list.out;
}

// Every id of 16 hexadecimal digits is taken, and a file that starts with a
// byte-order mark is read as any other.
TEST(RecordsCommand, ImportTakesEverySixteenDigitIdAndAByteOrderMark) {
  TempFolder home;
  const std::string line =
      "{\"id\":\"ID\",\"kind\":\"even\",\"size\":10,\"started\":\"2026-12-17T15:00:00.000+09:00\","
      "\"ended\":null,\"finished\":false,\"first_try\":null,\"mistakes\":null,\"rate\":null,"
      "\"seconds\":null,\"problems\":[]}\n";
  // The file begins with a byte-order mark.
  std::string file = "\xEF\xBB\xBF";
  // Two of these ids lie above the largest signed 64-bit value, 7fffffffffffffff.
  for (const char* id : {"8000000000000000", "ffffffffffffffff", "7fffffffffffffff"})
    file += std::string(line).replace(line.find("ID"), 2, id);
  std::ofstream(home.path() + "/in.jsonl") << file;
  const Outcome run = records(home, "import " + home.path() + "/in.jsonl");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "3 drills imported, 0 already recorded\n");
  const std::string exported = records(home, "export").out;
  for (const char* id : {"8000000000000000", "ffffffffffffffff", "7fffffffffffffff"})
    EXPECT_NE(exported.find(std::string("\"id\":\"") + id + "\""), std::string::npos) << id;
  EXPECT_EQ(records(home, "show ffff").status, 0);
}

// Two children on one computer: each added has a folder and a desktop
// entry, --pupil reads that child's record only, and a name is checked
// before it names a folder.
TEST(RecordsCommand, ChildrenEachKeepTheirOwnRecord) {
  TempFolder home;
  EXPECT_EQ(records(home, "pupils add はなこ").status, 0);
  EXPECT_EQ(records(home, "pupils add 'Taro Y'").status, 0);
  // Both children are listed, in this order.
  EXPECT_EQ(records(home, "pupils list").out, "Taro Y\nはなこ\n");
  // A child's record is found under the family's drimo folder.
  const records::Location family{home.path() + "/drimo"};
  recordSomeDrills(records::pupilLocation(family, "はなこ"));

  EXPECT_EQ(records(home, "--pupil はなこ path").out,
            home.path() + "/drimo/pupils/はなこ/records.sqlite3\n");
  EXPECT_NE(records(home, "--pupil はなこ list").out.find("remainder"), std::string::npos);
  EXPECT_EQ(records(home, "--pupil 'Taro Y' list").out.find("remainder"), std::string::npos);
  // Without --pupil, the usual record is read, and it is separate from every child's.
  EXPECT_EQ(records(home, "list").out.find("remainder"), std::string::npos);  // the usual record

  const std::string entry = fileText(
      home.path() + "/applications/io.github.drimo.Drimo.pupil-e381afe381aae38193.desktop");
  EXPECT_NE(entry.find("Name=ドリモ（はなこ）\n"), std::string::npos) << entry;
  // The desktop entry starts the program with --pupil and the child's name, and a second line does
  // the same with --review.
  EXPECT_NE(entry.find("\" --pupil \"はなこ\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\" --review --pupil \"はなこ\"\n"), std::string::npos) << entry;

  // Status 2 is for names and arguments refused outright; status 1 is for a child who does not
  // exist.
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

  // The missed sheet of a child: that child's notebook, or, with no such
  // child and no school server set up, neither.
  const auto worksheet = [&](const std::string& arguments) {
    // The config homes point inside the folder and the system config at a file that does not
    // exist, so no school server is set up. The offscreen platform needs no display, and the
    // output is read back from out.txt.
    const std::string command = "cd '" + home.path() + "' && env XDG_DATA_HOME='" + home.path() +
                                "' XDG_CONFIG_HOME='" + home.path() +
                                "/config' DRIMO_SYSTEM_CONFIG='" + home.path() +
                                "/none.conf' QT_QPA_PLATFORM=offscreen '" DRIMO_WORKSHEET_EXE "' " +
                                arguments + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   fileText(home.path() + "/out.txt")};
  };
  EXPECT_EQ(worksheet("missed --pupil はなこ -o hanako.pdf").status, 0);
  // A written worksheet starts with %PDF.
  EXPECT_EQ(fileText(home.path() + "/hanako.pdf").substr(0, 4), "%PDF");
  // The usual notebook holds no drills, so there is nothing to make a sheet from.
  EXPECT_EQ(worksheet("missed -o usual.pdf").status, 1);  // nothing in the usual notebook
  const Outcome unknown = worksheet("missed --pupil じろう -o jiro.pdf");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("「じろう」という子どもはこのコンピュータにいません。学校のサーバーも"
                             "設定されていません。"),
            std::string::npos)
      << unknown.out;
  // The even kind with --pupil is refused as a usage error.
  EXPECT_EQ(worksheet("even --pupil はなこ -o even.pdf").status, 2);

  // Answering n keeps the child, as the next list shows.
  EXPECT_EQ(records(home, "pupils remove はなこ", "n\n").status, 0);
  EXPECT_EQ(records(home, "pupils list").out, "Taro Y\nはなこ\n");
  EXPECT_EQ(records(home, "pupils remove はなこ", "y\n").status, 0);
  EXPECT_EQ(records(home, "pupils list").out, "Taro Y\n");
  // Removing the child also deletes its desktop entry and its record file.
  EXPECT_FALSE(std::ifstream(
      home.path() + "/applications/io.github.drimo.Drimo.pupil-e381afe381aae38193.desktop"));
  EXPECT_FALSE(std::ifstream(home.path() + "/drimo/pupils/はなこ/records.sqlite3"));
}

}  // namespace
