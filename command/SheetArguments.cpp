/*
 * Turns the worksheet program's arguments into a PrintRequest, a help or version request, or a
 * single UsageError line. parseArguments builds a Parser. The Parser first scans for help or the
 * version, then reads the arguments left to right: options fill a SheetOrder and the destination
 * fields, and a word without a dash names the sheet. finish() then checks how the options combine,
 * in a fixed order, and builds the request. The local helpers validate each value strictly, and
 * the same name lists appear in both the error messages and the help text.
 */
#include "command/SheetArguments.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string_view>

#include "files/Printable.h"
#include "vcl/Paper.h"

namespace command {
namespace {

using app::SheetKind;

using app::SheetKindRow;

// A class set larger than any class.
constexpr std::int32_t MaxCopies = 100;

// Names as a list a message gives: "a4, b5, b4, letter".
template <typename Range, typename Name>
std::string listOf(const Range& rows, Name name) {
  // name is called twice for each row that has a name, once to test it and once to append it. Rows
  // whose name is nullopt are skipped, so no stray separator is added.
  std::string text;
  for (const auto& row : rows) {
    if (!name(row)) continue;
    if (!text.empty()) text += ", ";
    text += *name(row);
  }
  return text;
}

std::string paperNames() {
  return listOf(vcl::Papers, [](const vcl::PaperSize& p) { return std::optional(p.name); });
}

std::string sizeNames() {
  return listOf(worksheet::PrintSizes,
                [](const worksheet::PrintSizeRow& r) { return std::optional(r.name); });
}

// The sheets of one's own, as "times, kuku, even, ...".
std::string ownSheetNames() {
  // Only rows that are not presets count as sheets of one's own, so this list and the presets in
  // the help never overlap.
  return listOf(app::sheetKinds(), [](const SheetKindRow& k) {
    return k.preset ? std::nullopt : std::optional(k.name);
  });
}

// The sheets --rows is for.
std::string rowSheetNames() {
  return listOf(app::sheetKinds(), [](const SheetKindRow& k) {
    return k.choosesRows ? std::optional(k.name) : std::nullopt;
  });
}

// An argument as it can be shown on one line: quoted, control characters escaped.
std::string quoted(std::string_view text) { return "'" + files::printable(text) + "'"; }

// The options that take the next argument as their value: a value such as
// "-h" is the option's, not a request for help.
constexpr std::string_view OptionsWithValue[] = {
    "--seed",   "--paper",        "--rows",   "--count", "--layout", "--since",
    "-o",       "--output",       "--title",  "--date",  "--size",   "--per-page",
    "--copies", "--answers-file", "--record", "--pupil"};

// Only a bare option name matches: "--seed=5" carries its value inline, so it does not make the
// scan skip the next argument.
bool takesValue(std::string_view arg) {
  return std::find(std::begin(OptionsWithValue), std::end(OptionsWithValue), arg) !=
         std::end(OptionsWithValue);
}

// Help or the version, where an argument in an option's place asks for it.
std::optional<ParsedArguments> helpOrVersion(const std::vector<std::string>& args) {
  bool version = false;
  // The scan skips over option values, so "--title -h" keeps "-h" as the title. The first --help
  // or -h returns at once, while --version is only noted, so "--version --help" still gives help.
  // Options missing from OptionsWithValue, such as --printer and --score, do not skip what follows
  // them.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") return HelpRequest{};
    if (args[i] == "--version") version = true;
    if (takesValue(args[i])) ++i;
  }
  if (version) return VersionRequest{};
  return std::nullopt;
}

// The whole text as a decimal number within T's range, nothing else.
template <typename T>
std::optional<T> wholeNumber(std::string_view text) {
  T value{};
  // from_chars takes a leading '-' but not a '+', so '+' is turned down here. Negative text still
  // parses and is left for the caller's range checks.
  if (text.empty() || text.front() == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" stops at 'x' and is refused. A value outside T's
  // range is also refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "1-9", "2,3,7-9", "0": rows 0 to 9, single or as ranges from low to high.
std::optional<std::array<bool, 10>> rowList(std::string_view text) {
  std::array<bool, 10> rows{};
  bool any = false;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int low = 0, high = 0;
    // Each item is one digit or digit-dash-digit. "10", an empty item such as the one a trailing
    // comma in "1," leaves, and spaces are all refused. Overlapping items are allowed: "1,1-3"
    // ticks rows 1, 2 and 3.
    if (item.size() == 1 && digit(item[0])) {
      low = high = item[0] - '0';
    } else if (item.size() == 3 && digit(item[0]) && item[1] == '-' && digit(item[2])) {
      low = item[0] - '0';
      high = item[2] - '0';
      // A backward range such as "9-2" is refused rather than swapped.
      if (low > high) return std::nullopt;
    } else {
      return std::nullopt;
    }
    // For "2,3,7-9": the item "2" ticks row 2, "3" ticks row 3, and "7-9" gives low 7 and high 9,
    // which ticks rows 7, 8 and 9.
    for (int row = low; row <= high; ++row) rows[static_cast<std::size_t>(row)] = true;
    any = true;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (!any) return std::nullopt;
  return rows;
}

// "ROWS,COLUMNS,LINES,CELLS", four whole numbers; what the layout makes of
// them is the layout's business.
std::optional<worksheet::LayoutInputs> layoutList(std::string_view text) {
  std::int32_t values[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',');
    // The first three numbers need a comma after them and the fourth must have none. "4,2,10"
    // fails at the third item, and "4,2,10,12,5" fails because the last item holds a comma.
    if ((i < 3) == (comma == std::string_view::npos)) return std::nullopt;
    // Negative numbers pass this point; wholeNumber refuses only a '+' or text that is not a
    // number.
    const auto value = wholeNumber<std::int32_t>(text.substr(0, comma));
    if (!value) return std::nullopt;
    values[i] = *value;
    if (i < 3) text.remove_prefix(comma + 1);
  }
  return worksheet::LayoutInputs{values[0], values[1], values[2], values[3]};
}

}  // namespace

std::optional<std::chrono::sys_days> isoDay(std::string_view text) {
  auto number = [&](std::size_t at, std::size_t digits) -> std::optional<int> {
    if (text.size() < at + digits) return std::nullopt;
    return wholeNumber<int>(text.substr(at, digits));
  };
  // The two dashes and the exact length are fixed, so each field is a fixed slice: year 0–3, month
  // 5–6, day 8–9.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  // A year of "-001" or a month of "-1" parses as a negative number, so the values are also
  // required to be at least 1.
  if (!y || !m || !d || *y < 1 || *m < 1 || *d < 1) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(*y),
                                        std::chrono::month(static_cast<unsigned>(*m)),
                                        std::chrono::day(static_cast<unsigned>(*d))};
  // ok() turns away days the calendar lacks, such as 2026-02-30 or month 13.
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day);
}

namespace {

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedArguments run() {
    // Help and the version are checked before any option is read, so they win even over arguments
    // that would be errors.
    if (auto asked = helpOrVersion(args_)) return *asked;

    while (next_ < args_.size()) {
      // Reading stops at the first error, and only that message is reported.
      if (auto error = take(args_[next_++])) return UsageError{*error};
    }
    return finish();
  }

 private:
  using Error = std::optional<std::string>;

  // The value of an option: "--opt=value" or the next argument.
  std::optional<std::string_view> value(std::string_view inlineValue, bool hasInline) {
    if (hasInline) return inlineValue;
    if (next_ >= args_.size()) return std::nullopt;
    // The next argument is taken even if it begins with '-', so "-o -" writes to standard output.
    return std::string_view(args_[next_++]);
  }

  Error take(std::string_view arg) {
    // A lone "-" or any word without a leading dash is taken as a sheet name, so "-" ends up as an
    // unknown sheet.
    if (arg.size() < 2 || arg.front() != '-') return takeSheet(arg);

    std::string_view name = arg, inlineValue;
    const std::size_t eq = arg.find('=');
    // Only long options may carry "=value"; "-o=x" is kept whole as the name and is reported as an
    // unknown option.
    const bool hasInline = arg.starts_with("--") && eq != std::string_view::npos;
    if (hasInline) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto flag = [&](bool& target, bool to) -> Error {
      if (hasInline) return "オプション " + quoted(name) + " に値はつけられません";
      target = to;
      return std::nullopt;
    };
    auto needValue = [&] { return value(inlineValue, hasInline); };
    auto missing = [&] { return "オプション " + quoted(name) + " には値が要ります"; };
    // A text the option keeps as it is: --title, --date, file names.
    auto textValue = [&](std::optional<std::string>& target, bool mayBeEmpty) -> Error {
      const auto v = needValue();
      if (!v) return missing();
      // --title and --date may be given an empty text, while file and pupil names may not.
      if (v->empty() && !mayBeEmpty) return "オプション " + quoted(name) + " には名前が要ります";
      target = std::string(*v);
      return std::nullopt;
    };

    if (name == "--answers") return flag(order_.answers, true);
    if (name == "--force") return flag(force_, true);
    if (name == "--no-name") return flag(order_.nameField, false);
    if (name == "--no-zero") {
      noZeroGiven_ = true;
      return flag(order_.noZero, true);
    }
    if (name == "--due") return flag(order_.dueOnly, true);
    if (name == "--class-fields") return flag(order_.classFields, true);
    if (name == "--no-date") return flag(noDate_, true);
    if (name == "--title") return textValue(order_.title, true);
    if (name == "--date") return textValue(order_.date, true);
    if (name == "--answers-file") return textValue(answersFile_, false);
    if (name == "--record") {
      std::optional<std::string> file;
      if (auto error = textValue(file, false)) return error;
      record_.file = *file;
      return std::nullopt;
    }
    if (name == "--pupil") {
      std::optional<std::string> pupil;
      if (auto error = textValue(pupil, false)) return error;
      record_.pupil = *pupil;
      return std::nullopt;
    }
    if (name == "--score") {
      // A number after --score is the total; without one, the problems.
      order_.score = -1;
      std::optional<std::string_view> v;
      if (hasInline)
        v = inlineValue;
      else if (next_ < args_.size() && wholeNumber<std::int32_t>(args_[next_]))
        v = args_[next_++];
      if (!v) return std::nullopt;
      const auto total = wholeNumber<std::int32_t>(*v);
      if (!total || *total < 1 || *total > 999)
        return "点数 " + quoted(*v) + " は 1 から 999 までの整数ではありません";
      order_.score = *total;
      return std::nullopt;
    }
    if (name == "--size") {
      const auto v = needValue();
      if (!v) return missing();
      const auto size = worksheet::printSizeNamed(*v);
      if (!size) return "大きさ " + quoted(*v) + " はありません（" + sizeNames() + " のどれか）";
      order_.size = *size;
      return std::nullopt;
    }
    if (name == "--per-page") {
      const auto v = needValue();
      if (!v) return missing();
      const auto n = wholeNumber<std::int32_t>(*v);
      if (!n || *n < 1 || *n > 999)
        return "1 ページの問題数 " + quoted(*v) + " は 1 から 999 までの整数ではありません";
      order_.perPage = *n;
      return std::nullopt;
    }
    if (name == "--since") {
      const auto v = needValue();
      if (!v) return missing();
      const auto day = isoDay(*v);
      if (!day) return "日付 " + quoted(*v) + " は 2026-12-01 のような日付ではありません";
      order_.missedSince = *day;
      return std::nullopt;
    }
    if (name == "--seed") {
      const auto v = needValue();
      if (!v) return missing();
      const auto seed = wholeNumber<std::uint32_t>(*v);
      if (!seed) return "シード " + quoted(*v) + " は 0 から 4294967295 までの整数ではありません";
      order_.seed = *seed;
      return std::nullopt;
    }
    if (name == "--paper") {
      const auto v = needValue();
      if (!v) return missing();
      const std::optional<vcl::Paper> paper = vcl::paperNamed(*v);
      if (!paper) return "用紙 " + quoted(*v) + " はありません（" + paperNames() + " のどれか）";
      order_.paper = *paper;
      return std::nullopt;
    }
    if (name == "--rows") {
      const auto v = needValue();
      if (!v) return missing();
      const auto rows = rowList(*v);
      if (!rows)
        return "段 " + quoted(*v) + " は 1-9 や 2,3,7-9 のような 0 から 9 の段ではありません";
      order_.rows = *rows;
      rowsGiven_ = true;
      return std::nullopt;
    }
    if (name == "--count") {
      const auto v = needValue();
      if (!v) return missing();
      const auto count = wholeNumber<std::int32_t>(*v);
      if (!count || *count < 1) return "問題数 " + quoted(*v) + " は 1 以上の整数ではありません";
      order_.count = *count;
      return std::nullopt;
    }
    if (name == "--copies") {
      const auto v = needValue();
      if (!v) return missing();
      const auto copies = wholeNumber<std::int32_t>(*v);
      if (!copies || *copies < 1 || *copies > MaxCopies)
        return "部数 " + quoted(*v) + " は 1 から " + std::to_string(MaxCopies) +
               " までの整数ではありません";
      order_.copies = *copies;
      return std::nullopt;
    }
    if (name == "--layout") {
      const auto v = needValue();
      if (!v) return missing();
      const auto layout = layoutList(*v);
      if (!layout)
        return "レイアウト " + quoted(*v) +
               " は 行数,列数,縦文字数,横文字数 の 4 つの整数ではありません";
      order_.layout = *layout;
      return std::nullopt;
    }
    if (name == "-o" || name == "--output") {
      const auto v = needValue();
      if (!v) return missing();
      if (v->empty()) return "オプション " + quoted(name) + " にはファイル名が要ります";
      file_ = std::string(*v);
      return std::nullopt;
    }
    if (name == "--printer") {
      printer_ = true;
      if (hasInline) {
        queue_ = std::string(inlineValue);
      } else if (next_ < args_.size() && !args_[next_].starts_with("-") &&
                 !(sheet_ == nullptr && app::sheetKindNamed(args_[next_]))) {
        // A word after --printer names the queue, unless it is the sheet itself.
        queue_ = args_[next_++];
      }
      return std::nullopt;
    }
    return quoted(arg) + " というオプションはありません";
  }

  Error takeSheet(std::string_view word) {
    const SheetKindRow* sheet = app::sheetKindNamed(word);
    if (!sheet) return quoted(word) + " というプリントはありません";
    // A second sheet word is an error, even if it names the same sheet.
    if (sheet_) return "プリントは１つずつです: " + quoted(sheet_->name) + " と " + quoted(word);
    sheet_ = sheet;
    return std::nullopt;
  }

  ParsedArguments finish() {
    if (!sheet_) return UsageError{"プリントの種類がありません（even90 など）"};
    order_.kind = sheet_->kind;
    const std::string sheet = quoted(sheet_->name);
    // These checks run in order and the first that fails gives the message, so when several rules
    // are broken only one is reported.
    if (sheet_->preset && (order_.count || order_.layout || order_.perPage))
      return UsageError{"プリセット " + sheet + " の問題数とレイアウトは決まっています。変える" +
                        "ときは " + ownSheetNames() + " を使ってください"};
    if (order_.layout && order_.perPage)
      return UsageError{"--layout と --per-page はいっしょに使えません"};
    // The flags record that --rows or --no-zero was given, separately from their values, so that
    // using either with a sheet that cannot choose rows is reported. --rows is named when both
    // were given.
    if (!sheet_->choosesRows && (rowsGiven_ || noZeroGiven_))
      return UsageError{std::string(rowsGiven_ ? "--rows" : "--no-zero") + " は " +
                        rowSheetNames() + " のためのもので、" + sheet + " には使えません"};
    // Row 0 is left out of the list without the factor 0.
    if (order_.noZero && !std::any_of(order_.rows.begin() + 1, order_.rows.end(),
                                      [](bool ticked) { return ticked; }))
      return UsageError{"--no-zero は 0 の段をのぞくので、印刷する段がありません"};
    const bool recordGiven = !record_.file.empty() || !record_.pupil.empty();
    // When several missed-only options are given, the message names the first in this order:
    // --due, --since, --record, --pupil.
    if (!sheet_->notebook && (order_.dueOnly || order_.missedSince || recordGiven))
      return UsageError{std::string(order_.dueOnly         ? "--due"
                                    : order_.missedSince   ? "--since"
                                    : record_.file.empty() ? "--pupil"
                                                           : "--record") +
                        " は missed のためのもので、" + sheet + " には使えません"};
    if (order_.dueOnly && order_.missedSince)
      return UsageError{"--due と --since はいっしょに使えません"};
    if (!record_.file.empty() && !record_.pupil.empty())
      return UsageError{"--record と --pupil はいっしょに使えません"};
    if (noDate_ && order_.date) return UsageError{"--date と --no-date はいっしょに使えません"};
    // --no-date stores a date that is set but empty, so the order can tell it apart from having no
    // --date at all.
    if (noDate_) order_.date = "";
    if (printer_ && file_) return UsageError{"-o と --printer はいっしょに使えません"};
    if (printer_ && force_)
      return UsageError{"--force は PDF ファイルのためのもので、--printer には使えません"};
    if (printer_ && answersFile_)
      return UsageError{"--answers-file は PDF のためのもので、--printer には使えません"};
    // The comparison is on the text of the names. With no -o, the default name is used, so for
    // even90 "--answers-file even90.pdf" is refused, and so is "-o - --answers-file -".
    if (answersFile_ && *answersFile_ == file_.value_or(defaultPdfName(order_)))
      return UsageError{"--answers-file には、問題のファイルとはちがうファイルを指定してください"};
    // --answers-file implies --answers, so the answer pages are made even without the flag.
    if (answersFile_) order_.answers = true;

    // A PDF file is the destination unless --printer was given. With no -o, the path stays empty
    // and is not filled in with defaultPdfName here.
    PrintRequest request{order_, PdfFile{file_.value_or(""), force_}, answersFile_, record_};
    if (printer_) request.destination = PrinterQueue{queue_};
    return request;
  }

  // The Parser holds a reference to the arguments, which must outlive it. parseArguments meets
  // this by using the Parser within one expression.
  const std::vector<std::string>& args_;
  // next_ is the index of the next argument to read. It is shared by run() and value(), so an
  // option that takes its value moves the main loop past that value.
  std::size_t next_ = 0;
  app::SheetOrder order_;
  // sheet_ points at a row returned by app::sheetKindNamed and is null until a sheet word has been
  // read.
  const SheetKindRow* sheet_ = nullptr;
  bool rowsGiven_ = false, noZeroGiven_ = false, printer_ = false, force_ = false;
  bool noDate_ = false;
  std::optional<std::string> file_, answersFile_;
  WhoseRecord record_;
  std::string queue_;
};

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& args) { return Parser(args).run(); }

std::string usageText() {
  return "使い方: drimo-worksheet PRESET [--answers] [--copies N] [--seed N] [--paper PAPER]\n"
         "                       [--size SIZE] [見出しのオプション]\n"
         "                       [-o FILE.pdf|- [--force] [--answers-file FILE.pdf]\n"
         "                        | --printer [NAME]]\n"
         "       drimo-worksheet times|kuku [--rows 1-9|LIST] [--no-zero] [--count N]\n"
         "                       [--layout ROWS,COLUMNS,LINES,CELLS | --per-page N]\n"
         "                       [共通のオプション]\n"
         "       drimo-worksheet even|remainder|hard [--count N]\n"
         "                       [--layout ROWS,COLUMNS,LINES,CELLS | --per-page N]\n"
         "                       [共通のオプション]\n"
         "       drimo-worksheet missed [--due | --since DATE] [--record FILE | --pupil NAME]\n"
         "                       [--count N] [--layout R,C,L,W | --per-page N]\n"
         "                       [共通のオプション]\n"
         "       drimo-worksheet --saved NAME [オプション]\n"
         "       drimo-worksheet login-cards --class CLASS [--pupil NAME] [--yes]\n"
         "                       [--paper PAPER] [-o FILE.pdf|- | --printer [NAME]]\n"
         "       drimo-worksheet --help | --version\n";
}

std::string helpText() {
  std::string text =
      "ドリモのプリントを PDF ファイルかプリンタに印刷します。問題のページと、\n"
      "--answers をつけると答えのページも印刷します。引数なしで起動すると、プリントを\n"
      "えらんで、見て、印刷するウィンドウが開きます。\n\n" +
      usageText() + "\nプリセット:\n";
  // The help's lines of a table column, each under the one before.
  auto entry = [](std::string_view word, std::string_view lines) {
    std::string name(word);
    // Names are padded to 14 columns, and longer names are cut to 14. With the two leading spaces,
    // the text starts at column 16, which is where the continuation lines are indented.
    name.resize(14, ' ');
    std::string out = "  " + name;
    for (std::size_t start = 0; start < lines.size();) {
      // Each '\n' in lines starts a new line, and the last line gets a newline whether or not the
      // text ends with one.
      const std::size_t end = std::min(lines.find('\n', start), lines.size());
      if (start > 0) out += std::string(16, ' ');
      out += std::string(lines.substr(start, end - start)) + "\n";
      start = end + 1;
    }
    return out;
  };
  for (const SheetKindRow& kind : app::sheetKinds())
    if (kind.preset) text += entry(kind.name, kind.caption);
  text += "\n自分で決めるプリント:\n";
  for (const SheetKindRow& kind : app::sheetKinds())
    if (!kind.preset) text += entry(kind.name, kind.help);
  text +=
      "  問題数とレイアウトは、同じ種類のプリセットのものから始まります。\n"
      "  問題数は問題の数までです。\n"
      "\n見出しのオプション:\n"
      "  --title TEXT         題（ふつうはプリントの名前）\n"
      "  --date TEXT          日付（ふつうは今日）、--no-date で日付なし\n"
      "  --class-fields       年・組・番の欄\n"
      "  --no-name            名前の欄なし\n"
      "  --score [N]          点数の欄（問題の数か N 点満点）\n"
      "\n共通のオプション:\n"
      "  --answers            問題のページのあとに答えのページ\n"
      "  --answers-file FILE  答えのページを別の PDF ファイルに（--answers になります）\n"
      "  --copies N           クラスの人数分（1 から 100 部）。１部ずつ問題の順番が\n"
      "                       ちがい、No.1 から No.N の番号がつきます。問題のページが\n"
      "                       すべて先、答えのページはそのあとです\n"
      "  --seed N             同じ N なら同じプリント（0 から 4294967295）。\n"
      "                       つけないと毎回ちがう順番です\n"
      "  --paper PAPER        用紙: " +
      paperNames() +
      "（ふつうは a4、600 dpi）\n"
      "  --size SIZE          字の大きさ: " +
      sizeNames() +
      "（標準・大きい・とても大きい）。\n"
      "                       大きいほど１ページの問題が少なく、ページがふえます\n"
      "  -o, --output FILE    PDF ファイル（ふつうはプリントの名前、たとえば even90.pdf）。\n"
      "                       - なら標準出力に書きます\n"
      "  --force              読みとり専用の FILE も置きかえます\n"
      "  --printer [NAME]     ふだんのプリンタか、NAME のプリンタに１つのジョブで印刷\n"
      "  --rows LIST          九九の段、たとえば 1-9 や 2,3,7-9\n"
      "  --no-zero            九九に 0 のかけ算を入れない\n"
      "  --count N            問題数\n"
      "  --layout R,C,L,W     行数（印刷される行の数）、列数、縦文字数、横文字数\n"
      "  --per-page N         １ページの問題数。行と列はいちばん大きな字になるように\n"
      "                       決まります\n"
      "  --due                missed: 今日復習する問題だけ\n"
      "  --since DATE         missed: DATE（2026-12-01）からまちがえた問題だけ\n"
      "  --record FILE        missed: ほかのコンピュータからもってきた学習のきろく\n"
      "  --pupil NAME         missed: このコンピュータの子ども、または学校のサーバーの\n"
      "                       受けもちのクラスの児童\n"
      "  --saved NAME         ウィンドウで保存したプリント。あとのオプションで変えられます\n"
      "  --help, --version\n"
      "\n終了コード: 0 印刷しました、1 印刷できなかった・書けなかった、\n"
      "2 コマンドラインのまちがい、またはページに入らないレイアウトや問題数。\n";
  return text;
}

std::string defaultPdfName(const app::SheetOrder& order) {
  // The name comes from the sheet kind's table row, for example "even90.pdf" for even90, with no
  // folder, so the file goes in the current folder.
  return std::string(app::sheetKind(order.kind).name) + ".pdf";
}

}  // namespace command
