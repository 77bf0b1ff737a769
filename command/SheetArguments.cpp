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

// Every paper's name, as "a4, b5, b4 or letter".
std::string paperNames() {
  std::string names;
  const std::size_t n = std::size(vcl::Papers);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) names += i + 1 == n ? " or " : ", ";
    names += vcl::Papers[i].name;
  }
  return names;
}

// The sheets of one's own, as "times, even, remainder or hard".
std::string ownSheetNames() {
  std::vector<std::string_view> names;
  for (const SheetKindRow& kind : app::sheetKinds())
    if (!kind.preset) names.push_back(kind.name);
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// An argument as it can be shown on one line: quoted, control characters escaped.
std::string quoted(std::string_view text) { return "'" + files::printable(text) + "'"; }

// The options that take the next argument as their value: a value such as
// "-h" is the option's, not a request for help.
constexpr std::string_view OptionsWithValue[] = {"--seed",   "--paper", "--rows", "--count",
                                                 "--layout", "--since", "-o",     "--output"};

bool takesValue(std::string_view arg) {
  return std::find(std::begin(OptionsWithValue), std::end(OptionsWithValue), arg) !=
         std::end(OptionsWithValue);
}

// Help or the version, where an argument in an option's place asks for it.
std::optional<ParsedArguments> helpOrVersion(const std::vector<std::string>& args) {
  bool version = false;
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
  if (text.empty() || text.front() == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    if (item.size() == 1 && digit(item[0])) {
      low = high = item[0] - '0';
    } else if (item.size() == 3 && digit(item[0]) && item[1] == '-' && digit(item[2])) {
      low = item[0] - '0';
      high = item[2] - '0';
      if (low > high) return std::nullopt;
    } else {
      return std::nullopt;
    }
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
    if ((i < 3) == (comma == std::string_view::npos)) return std::nullopt;
    const auto value = wholeNumber<std::int32_t>(text.substr(0, comma));
    if (!value) return std::nullopt;
    values[i] = *value;
    if (i < 3) text.remove_prefix(comma + 1);
  }
  return worksheet::LayoutInputs{values[0], values[1], values[2], values[3]};
}

// "2026-12-01": a day of the calendar, nothing else.
std::optional<std::chrono::sys_days> isoDay(std::string_view text) {
  auto number = [&](std::size_t at, std::size_t digits) -> std::optional<int> {
    if (text.size() < at + digits) return std::nullopt;
    return wholeNumber<int>(text.substr(at, digits));
  };
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d || *y < 1 || *m < 1 || *d < 1) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(*y),
                                        std::chrono::month(static_cast<unsigned>(*m)),
                                        std::chrono::day(static_cast<unsigned>(*d))};
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day);
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedArguments run() {
    if (auto asked = helpOrVersion(args_)) return *asked;

    while (next_ < args_.size()) {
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
    return std::string_view(args_[next_++]);
  }

  Error take(std::string_view arg) {
    if (arg.size() < 2 || arg.front() != '-') return takeSheet(arg);

    std::string_view name = arg, inlineValue;
    const std::size_t eq = arg.find('=');
    const bool hasInline = arg.starts_with("--") && eq != std::string_view::npos;
    if (hasInline) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto flag = [&](bool& target, bool to) -> Error {
      if (hasInline) return "option " + quoted(name) + " takes no value";
      target = to;
      return std::nullopt;
    };
    auto needValue = [&] { return value(inlineValue, hasInline); };
    auto missing = [&] { return "option " + quoted(name) + " needs a value"; };

    if (name == "--answers") return flag(order_.answers, true);
    if (name == "--force") return flag(force_, true);
    if (name == "--no-name") return flag(order_.nameField, false);
    if (name == "--no-zero") {
      noZeroGiven_ = true;
      return flag(order_.noZero, true);
    }
    if (name == "--due") return flag(order_.dueOnly, true);
    if (name == "--pupil") {
      pupil_ = needValue();
      return pupil_ ? Error{} : missing();
    }
    if (name == "--since") {
      const auto v = needValue();
      if (!v) return missing();
      const auto day = isoDay(*v);
      if (!day) return "date " + quoted(*v) + " is not a day such as 2026-12-01";
      order_.missedSince = *day;
      return std::nullopt;
    }
    if (name == "--seed") {
      const auto v = needValue();
      if (!v) return missing();
      const auto seed = wholeNumber<std::uint32_t>(*v);
      if (!seed) return "seed " + quoted(*v) + " is not a whole number from 0 to 4294967295";
      order_.seed = *seed;
      return std::nullopt;
    }
    if (name == "--paper") {
      const auto v = needValue();
      if (!v) return missing();
      const std::optional<vcl::Paper> paper = vcl::paperNamed(*v);
      if (!paper) return "unknown paper " + quoted(*v) + " (" + paperNames() + ")";
      order_.paper = *paper;
      return std::nullopt;
    }
    if (name == "--rows") {
      const auto v = needValue();
      if (!v) return missing();
      const auto rows = rowList(*v);
      if (!rows) return "row list " + quoted(*v) + " is not rows 0 to 9 such as 1-9 or 2,3,7-9";
      order_.rows = *rows;
      rowsGiven_ = true;
      return std::nullopt;
    }
    if (name == "--count") {
      const auto v = needValue();
      if (!v) return missing();
      const auto count = wholeNumber<std::int32_t>(*v);
      if (!count || *count < 1) return "count " + quoted(*v) + " is not a whole number from 1";
      order_.count = *count;
      return std::nullopt;
    }
    if (name == "--copies") {
      const auto v = needValue();
      if (!v) return missing();
      const auto copies = wholeNumber<std::int32_t>(*v);
      if (!copies || *copies < 1 || *copies > MaxCopies)
        return "copies " + quoted(*v) + " is not a whole number from 1 to " +
               std::to_string(MaxCopies);
      order_.copies = *copies;
      return std::nullopt;
    }
    if (name == "--layout") {
      const auto v = needValue();
      if (!v) return missing();
      const auto layout = layoutList(*v);
      if (!layout)
        return "layout " + quoted(*v) + " is not four whole numbers ROWS,COLUMNS,LINES,CELLS";
      order_.layout = *layout;
      return std::nullopt;
    }
    if (name == "-o" || name == "--output") {
      const auto v = needValue();
      if (!v) return missing();
      if (v->empty()) return "option " + quoted(name) + " needs a file name";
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
    return "unknown option " + quoted(arg);
  }

  Error takeSheet(std::string_view word) {
    const SheetKindRow* sheet = app::sheetKindNamed(word);
    if (!sheet) return "unknown sheet " + quoted(word);
    if (sheet_) return "one sheet at a time: " + quoted(sheet_->name) + " and " + quoted(word);
    sheet_ = sheet;
    return std::nullopt;
  }

  ParsedArguments finish() {
    if (!sheet_) return UsageError{"no sheet given"};
    order_.kind = sheet_->kind;
    const std::string sheet = quoted(sheet_->name);
    if (sheet_->preset && (order_.count || order_.layout))
      return UsageError{"the preset " + sheet + " prints its own count and layout; use " +
                        ownSheetNames()};
    if (!sheet_->choosesRows && (rowsGiven_ || noZeroGiven_))
      return UsageError{std::string(rowsGiven_ ? "--rows" : "--no-zero") +
                        " is for the times sheet only, not " + sheet};
    // Row 0 is left out of the list without the factor 0.
    if (order_.noZero && !std::any_of(order_.rows.begin() + 1, order_.rows.end(),
                                      [](bool ticked) { return ticked; }))
      return UsageError{"--no-zero leaves no row to print: it skips row 0"};
    if (!sheet_->notebook && (order_.dueOnly || order_.missedSince))
      return UsageError{std::string(order_.dueOnly ? "--due" : "--since") +
                        " is for the missed sheet only, not " + sheet};
    if (!sheet_->notebook && pupil_)
      return UsageError{"--pupil is for the missed sheet only, not " + sheet};
    if (order_.dueOnly && order_.missedSince)
      return UsageError{"--due and --since cannot be used together"};
    if (printer_ && file_) return UsageError{"-o and --printer cannot be used together"};
    if (printer_ && force_) return UsageError{"--force is for a PDF file, not --printer"};

    PrintRequest request{order_, PdfFile{file_.value_or(""), force_}, pupil_};
    if (printer_) request.destination = PrinterQueue{queue_};
    return request;
  }

  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  app::SheetOrder order_;
  const SheetKindRow* sheet_ = nullptr;
  bool rowsGiven_ = false, noZeroGiven_ = false, printer_ = false, force_ = false;
  std::optional<std::string> file_;
  std::optional<std::string> pupil_;
  std::string queue_;
};

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& args) { return Parser(args).run(); }

std::string usageText() {
  return "usage: drimo-worksheet PRESET [--answers] [--no-name] [--copies N] [--seed N]\n"
         "                       [--paper PAPER]\n"
         "                       [-o FILE.pdf|- [--force] | --printer [NAME]]\n"
         "       drimo-worksheet times [--rows 1-9|LIST] [--no-zero] [--count N]\n"
         "                       [--layout ROWS,COLUMNS,LINES,CELLS] [common options]\n"
         "       drimo-worksheet even|remainder|hard [--count N]\n"
         "                       [--layout ROWS,COLUMNS,LINES,CELLS] [common options]\n"
         "       drimo-worksheet missed [--due | --since DATE] [--pupil NAME] [--count N]\n"
         "                       [--layout ROWS,COLUMNS,LINES,CELLS] [common options]\n"
         "       drimo-worksheet --help | --version\n";
}

std::string helpText() {
  std::string text =
      "Prints a worksheet of ドリモ, the question sheet and, with --answers, the answer\n"
      "sheet, to a PDF file or to a printer. Without arguments it opens a window to\n"
      "choose, preview and print the same sheets.\n\n" +
      usageText() + "\nPresets:\n";
  // The help's lines of a table column, each under the one before.
  auto entry = [](std::string_view word, std::string_view lines) {
    std::string name(word);
    name.resize(14, ' ');
    std::string out = "  " + name;
    for (std::size_t start = 0; start < lines.size();) {
      const std::size_t end = std::min(lines.find('\n', start), lines.size());
      if (start > 0) out += std::string(16, ' ');
      out += std::string(lines.substr(start, end - start)) + "\n";
      start = end + 1;
    }
    return out;
  };
  for (const SheetKindRow& kind : app::sheetKinds())
    if (kind.preset) text += entry(kind.name, kind.caption);
  text += "\nSheets of one's own:\n";
  for (const SheetKindRow& kind : app::sheetKinds())
    if (!kind.preset) text += entry(kind.name, kind.help);
  text +=
      "  The count and layout start from the matching preset's; the count is\n"
      "  capped at the size of the list.\n"
      "\nOptions:\n"
      "  --answers            an answer sheet after the question sheet\n"
      "  --no-name            no name field on the question sheet\n"
      "  --copies N           a class set: N copies (1 to 100), each in its own\n"
      "                       order with its answer sheet, numbered No.1 to No.N\n"
      "  --seed N             the same N gives the same sheet (0 to 4294967295);\n"
      "                       without it every run differs\n"
      "  --paper PAPER        the paper: " +
      paperNames() +
      " (default a4, at 600 dpi)\n"
      "  -o, --output FILE    the PDF file (default: the sheet's name, such as\n"
      "                       even90.pdf, in the current folder); questions on\n"
      "                       page 1, answers on page 2; - writes the PDF to\n"
      "                       standard output\n"
      "  --force              replace FILE even when it is read-only\n"
      "  --printer [NAME]     print on the default printer, or on the queue NAME\n"
      "  --rows LIST          times rows, such as 1-9 or 2,3,7-9\n"
      "  --no-zero            times facts without the factor 0\n"
      "  --count N            problems on the sheet\n"
      "  --due                missed sheet: only the problems due for review today\n"
      "  --since DATE         missed sheet: only the problems missed on or after DATE\n"
      "  --pupil NAME         missed sheet: of the child NAME added on this computer\n"
      "  --layout R,C,L,W     rows, columns, character lines and cells per problem\n"
      "  --help, --version\n"
      "\nExit status: 0 printed, 1 the sheet could not be printed or written,\n"
      "2 a wrong command line, or a layout or count that does not fit the page.\n";
  return text;
}

std::string defaultPdfName(const app::SheetOrder& order) {
  return std::string(app::sheetKind(order.kind).name) + ".pdf";
}

}  // namespace command
