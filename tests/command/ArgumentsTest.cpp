// The command line of drimo-worksheet: what each form of it orders, and the
// one-line error for each kind of wrong argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/SheetArguments.h"

namespace {

using app::SheetKind;
using command::parseArguments;
using command::PrintRequest;

// Parses the arguments and hands back the PrintRequest. A UsageError is recorded as a non-fatal
// failure carrying its message, so the test goes on. Any other outcome, such as help or version,
// yields a default-constructed PrintRequest, and the caller's checks then fail on its fields
// instead of crashing.
PrintRequest request(const std::vector<std::string>& args) {
  const command::ParsedArguments parsed = parseArguments(args);
  if (const auto* error = std::get_if<command::UsageError>(&parsed))
    ADD_FAILURE() << "unexpected error: " << error->message;
  const auto* r = std::get_if<PrintRequest>(&parsed);
  // Returning a default request rather than throwing means one bad command line fails its own
  // expectations without aborting the whole test.
  return r ? *r : PrintRequest{};
}

// A bare preset shows the defaults: no answers, a name field, A4, no seed and an empty PDF path.
// The file name "remainder100.pdf" is derived from the order by defaultPdfName, not stored as the
// path.
TEST(ArgumentsTest, PresetsAndTheirCommonOptions) {
  const PrintRequest plain = request({"remainder100"});
  EXPECT_EQ(plain.order.kind, SheetKind::Remainder100);
  EXPECT_FALSE(plain.order.answers);
  EXPECT_TRUE(plain.order.nameField);
  EXPECT_EQ(plain.order.paper, vcl::Paper::A4);
  EXPECT_FALSE(plain.order.seed);
  EXPECT_EQ(std::get<command::PdfFile>(plain.destination).path, "");
  EXPECT_EQ(command::defaultPdfName(plain.order), "remainder100.pdf");

  const PrintRequest all = request({"hard100", "--answers", "--no-name", "--seed", "4294967295",
                                    "--paper", "letter", "-o", "out/sheet.pdf"});
  EXPECT_EQ(all.order.kind, SheetKind::Hard100);
  EXPECT_TRUE(all.order.answers);
  EXPECT_FALSE(all.order.nameField);
  // 4294967295 is the largest 32-bit unsigned value and is accepted; the error table rejects
  // 4294967296, one past it.
  EXPECT_EQ(all.order.seed, 4294967295u);
  EXPECT_EQ(all.order.paper, vcl::Paper::Letter);
  EXPECT_EQ(std::get<command::PdfFile>(all.destination).path, "out/sheet.pdf");

  // Options before the sheet, and "--option=value".
  const PrintRequest inlined = request({"--seed=7", "--output=a.pdf", "times81"});
  // The sheet word may come after options, and both "--seed=7" and "--output=a.pdf" take their
  // value after the '='.
  EXPECT_EQ(inlined.order.kind, SheetKind::Times81);
  EXPECT_EQ(inlined.order.seed, 7u);
  EXPECT_EQ(std::get<command::PdfFile>(inlined.destination).path, "a.pdf");

  // Every paper by its name, in any case.
  for (const auto& [word, paper] : {std::pair{"A4", vcl::Paper::A4},
                                    {"b5", vcl::Paper::B5},
                                    {"B4", vcl::Paper::B4},
                                    {"Letter", vcl::Paper::Letter}})
    EXPECT_EQ(request({"even90", "--paper", word}).order.paper, paper) << word;

  // Standard output, and a read-only file replaced on request.
  const PrintRequest out = request({"even90", "-o", "-", "--force"});
  // "-" is kept as the literal path. Nothing in the parser turns it into another destination kind.
  EXPECT_EQ(std::get<command::PdfFile>(out.destination).path, "-");
  EXPECT_TRUE(std::get<command::PdfFile>(out.destination).replaceReadOnly);
  // replaceReadOnly is set only by --force; the plain request from the start of this test leaves
  // it false.
  EXPECT_FALSE(std::get<command::PdfFile>(plain.destination).replaceReadOnly);
}

// --printer takes an optional queue name. In these cases a word that is a sheet name, or an
// option, after --printer leaves the queue empty, while any other word becomes the queue, whether
// the sheet comes before or after it.
TEST(ArgumentsTest, PrinterWithAndWithoutAQueueName) {
  struct Case {
    std::vector<std::string> args;
    std::string queue;
  };
  const Case cases[] = {
      {{"even90", "--printer"}, ""},
      {{"even90", "--printer", "lab"}, "lab"},
      {{"even90", "--printer=lab"}, "lab"},
      {{"--printer", "even90"}, ""},  // the word is the sheet, not a queue
      {{"--printer", "lab", "even90", "--answers"}, "lab"},
      {{"even90", "--printer", "--answers"}, ""},
  };
  for (const Case& c : cases) {
    const PrintRequest r = request(c.args);
    const auto* queue = std::get_if<command::PrinterQueue>(&r.destination);
    // The ASSERT stops at the first case that is not a printer destination, because the next line
    // would dereference null. The last argument labels the failing case.
    ASSERT_NE(queue, nullptr) << c.args.back();
    EXPECT_EQ(queue->name, c.queue) << c.args.back();
    EXPECT_EQ(r.order.kind, SheetKind::Even90);
  }
}

TEST(ArgumentsTest, SheetsOfOnesOwn) {
  const PrintRequest times = request({"times", "--rows", "2,3,7-9", "--no-zero"});
  EXPECT_EQ(times.order.kind, SheetKind::Times);
  // Rows "2,3,7-9" set indices 2, 3, 7, 8 and 9 of the ten-entry array, which covers the 段 0
  // through 9.
  EXPECT_EQ(times.order.rows, (std::array<bool, 10>{false, false, true, true, false, false, false,
                                                    true, true, true}));
  EXPECT_TRUE(times.order.noZero);
  EXPECT_FALSE(times.order.count);
  EXPECT_FALSE(times.order.layout);

  const PrintRequest even = request({"even", "--count", "162", "--layout", "41,4,1,7"});
  EXPECT_EQ(even.order.kind, SheetKind::Even);
  EXPECT_EQ(even.order.count, 162);
  ASSERT_TRUE(even.order.layout);
  // The four layout numbers fill, in order, RowsPerPage, ColumnsPerPage, CharsDown and
  // CharsAcross. Here 41 lands in the first field and 7 in the last.
  EXPECT_EQ(even.order.layout->RowsPerPage, 41);
  EXPECT_EQ(even.order.layout->CharsAcross, 7);

  const PrintRequest missed = request({"missed", "--since", "2026-12-01", "--count", "20"});
  EXPECT_EQ(missed.order.kind, SheetKind::Missed);
  EXPECT_EQ(missed.order.missedSince,
            std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 1));
  EXPECT_FALSE(missed.order.dueOnly);
  // dueOnly is false unless --due is given, and --due needs no value.
  EXPECT_TRUE(request({"missed", "--due"}).order.dueOnly);

  // Layout values the layout itself must judge pass through as they are.
  const PrintRequest odd = request({"hard", "--layout", "0,-4,2147483647,-2147483648"});
  EXPECT_EQ(odd.order.layout->RowsPerPage, 0);
  EXPECT_EQ(odd.order.layout->ColumnsPerPage, -4);
  EXPECT_EQ(odd.order.layout->CharsDown, 2147483647);
  // This is written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so
  // -2147483648 would be the negation of a wider type.
  EXPECT_EQ(odd.order.layout->CharsAcross, -2147483647 - 1);
}

TEST(ArgumentsTest, HeaderSizeAndPageOptions) {
  const PrintRequest plain = request({"even90"});
  // Title and date are empty optionals when the options are absent. Score is 0, meaning no score
  // field.
  EXPECT_FALSE(plain.order.title);
  EXPECT_FALSE(plain.order.date);  // today
  EXPECT_EQ(plain.order.score, 0);
  EXPECT_EQ(plain.order.size, worksheet::PrintSize::Normal);

  const PrintRequest all =
      request({"even", "--title", "3年2組", "--no-date", "--class-fields", "--score", "--size",
               "x-large", "--per-page", "20", "--answers-file", "a.pdf", "-o", "q.pdf"});
  EXPECT_EQ(all.order.title, "3年2組");
  EXPECT_EQ(all.order.date, "");  // none
  EXPECT_TRUE(all.order.classFields);
  EXPECT_EQ(all.order.score, -1);  // out of the problems
  EXPECT_EQ(all.order.size, worksheet::PrintSize::XLarge);
  EXPECT_EQ(all.order.perPage, 20);
  EXPECT_EQ(all.answersFile, "a.pdf");
  // --answers-file also switches on answers in the order, even though --answers itself is absent.
  EXPECT_TRUE(all.order.answers);

  // A number after --score is the total; a word is the next argument.
  EXPECT_EQ(request({"even90", "--score", "100"}).order.score, 100);
  // After --score, a word that is not a number is left alone, so it is read as the sheet here.
  EXPECT_EQ(request({"--score", "even90"}).order.kind, SheetKind::Even90);
  EXPECT_EQ(request({"even90", "--date", "12月1日"}).order.date, "12月1日");

  const PrintRequest pupil = request({"missed", "--pupil", "はなこ"});
  // --pupil and --record fill the request's record part, not the order.
  EXPECT_EQ(pupil.record.pupil, "はなこ");
  EXPECT_EQ(request({"missed", "--record", "b.sqlite3"}).record.file, "b.sqlite3");
}

TEST(ArgumentsTest, HelpAndVersionWinOverAnythingElse) {
  // "bogus" would be an error on its own, yet --help still wins. Help and version are therefore
  // found even when other arguments are wrong.
  EXPECT_TRUE(std::holds_alternative<command::HelpRequest>(parseArguments({"bogus", "--help"})));
  EXPECT_TRUE(std::holds_alternative<command::HelpRequest>(parseArguments({"-h"})));
  EXPECT_TRUE(
      std::holds_alternative<command::VersionRequest>(parseArguments({"even90", "--version"})));
  // A value that looks like the help option is the option's value.
  EXPECT_EQ(std::get<command::PdfFile>(request({"even90", "-o", "-h"}).destination).path, "-h");
  EXPECT_EQ(
      std::get<command::PdfFile>(request({"even90", "--output", "--version"}).destination).path,
      "--version");
  // As the value of --seed, "-h" is a malformed number, not a help request, and the message quotes
  // it.
  const command::ParsedArguments seed = parseArguments({"even90", "--seed", "-h"});
  ASSERT_TRUE(std::holds_alternative<command::UsageError>(seed));
  EXPECT_NE(std::get<command::UsageError>(seed).message.find("'-h'"), std::string::npos);
  // The help text must name each of the four presets by its Japanese caption.
  const std::string help = command::helpText();
  for (const char* caption : {"余りのないわり算９０題", "余りのあるわり算１００題",
                              "難しいのだけ１００題", "かけ算九九逆８１題"})
    EXPECT_NE(help.find(caption), std::string::npos) << caption;
}

TEST(ArgumentsTest, WrongArgumentsAreNamedOnOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must contain
  };
  // Each case names what its message must contain. "1-" is an unfinished range, "9-1" is reversed,
  // "10" is past 9, 2147483648 is one past the int maximum, "+12" has a sign, and copies must lie
  // in 1 to 100. The control-character case expects "\n" to show as "\x0a" and the escape byte as
  // "\x1b".
  const Case cases[] = {
      {{}, "プリントの種類"},
      {{"even91"}, "'even91'"},
      {{"even90", "--colour"}, "'--colour'"},
      {{"even90", "-x"}, "'-x'"},
      {{"even90", "hard100"}, "'hard100'"},
      {{"times", "--rows", "1-"}, "'1-'"},
      {{"times", "--rows", "9-1"}, "'9-1'"},
      {{"times", "--rows", "10"}, "'10'"},
      {{"times", "--rows", ""}, "''"},
      {{"times", "--rows", "1,,2"}, "'1,,2'"},
      {{"times", "--rows"}, "値が要ります"},
      {{"even", "--count", "0"}, "'0'"},
      {{"even", "--count", "-5"}, "'-5'"},
      {{"even", "--count", "2147483648"}, "'2147483648'"},
      {{"even", "--count", "12x"}, "'12x'"},
      {{"even", "--count", "+12"}, "'+12'"},
      {{"even90", "--copies", "0"}, "'0'"},
      {{"even90", "--copies", "101"}, "1 から 100"},
      {{"even90", "--paper", "a3"}, "a4, b5, b4, letter"},
      {{"even", "--layout", "25,4,1"}, "'25,4,1'"},
      {{"even", "--layout", "25,4,1,8,1"}, "'25,4,1,8,1'"},
      {{"even", "--layout", "25,4,,8"}, "'25,4,,8'"},
      {{"even", "--layout", "25,4,1,99999999999"}, "'25,4,1,99999999999'"},
      {{"even90", "--seed", "-1"}, "'-1'"},
      {{"even90", "--seed", "4294967296"}, "'4294967296'"},
      {{"even90", "--paper", "a3"}, "'a3'"},
      {{"even90", "--answers=yes"}, "'--answers'"},
      {{"even90", "-o"}, "値が要ります"},
      {{"even90", "-o", ""}, "ファイル名"},
      {{"even90", "-o", "a.pdf", "--printer"}, "いっしょに"},
      {{"even90", "--force", "--printer"}, "--force"},
      {{"even90", "--force=yes"}, "'--force'"},
      {{"even90", "--count", "10"}, "'even90'"},
      {{"hard100", "--layout", "1,1,1,1"}, "'hard100'"},
      {{"even", "--rows", "1-9"}, "--rows"},
      {{"hard", "--no-zero"}, "--no-zero"},
      {{"times", "--rows", "0", "--no-zero"}, "0 の段"},
      {{"even", "--due"}, "--due"},
      {{"hard100", "--since", "2026-12-01"}, "--since"},
      {{"missed", "--due", "--since", "2026-12-01"}, "いっしょに"},
      {{"missed", "--since", "2026-02-30"}, "'2026-02-30'"},
      {{"missed", "--since", "2026-1-01"}, "'2026-1-01'"},
      {{"missed", "--since"}, "値が要ります"},
      {{"even90\n--bad\x1b[2J"}, "\\x0a--bad\\x1b[2J"},
      {{"even90", "--size", "huge"}, "'huge'"},
      {{"even", "--per-page", "0"}, "'0'"},
      {{"even", "--per-page", "20", "--layout", "5,4,1,7"}, "--per-page"},
      {{"even90", "--per-page", "20"}, "'even90'"},
      {{"even90", "--score", "1000"}, "'1000'"},
      {{"even90", "--date", "12/1", "--no-date"}, "--no-date"},
      {{"even90", "--record", "a.sqlite3"}, "--record"},
      {{"missed", "--record", "a", "--pupil", "ken"}, "いっしょに"},
      {{"missed", "--pupil"}, "値が要ります"},
      {{"even90", "--answers-file", "even90.pdf"}, "ちがうファイル"},
      {{"even90", "--answers-file", "a.pdf", "--printer"}, "--answers-file"},
  };
  for (const Case& c : cases) {
    const command::ParsedArguments parsed = parseArguments(c.args);
    const auto* error = std::get_if<command::UsageError>(&parsed);
    // The ASSERT stops at the first command line that parses without error, labelled by the
    // expected text.
    ASSERT_NE(error, nullptr) << c.named;
    EXPECT_NE(error->message.find(c.named), std::string::npos) << error->message;
    // Each message must be a single line. This holds even when an argument carried a newline,
    // since that newline appears escaped in the message.
    EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
  }
}

}  // namespace
