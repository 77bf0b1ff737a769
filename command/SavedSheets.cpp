/*
 * Turns a sheet order into the command-line arguments that rebuild it, keeps them one per line in
 * a file named after the sheet in the configuration folder, and reads them back. argumentsOf feeds
 * saveSheet, which refuses any argument with a line break because loadSheet splits the file on
 * lines. expandSaved splices a loaded list into a command line where its --saved option stood.
 * savedSheetsFolder reads the environment afresh on each call, and every path is that folder, the
 * name and the .sheet suffix.
 */
#include "command/SavedSheets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/Printable.h"
#include "files/WholeFile.h"

namespace command {
namespace {

namespace fs = std::filesystem;

constexpr const char* Suffix = ".sheet";

std::string pathOf(const std::string& name) { return savedSheetsFolder() + "/" + name + Suffix; }

// "1-3,7": the rows ticked, as --rows takes them.
std::string rowList(const std::array<bool, 10>& rows) {
  // Runs of ticked rows become "first-last", single rows stay alone, and they are joined by
  // commas. With rows 1, 2, 3 and 7 ticked, the first run gives "1-3" and row jumps to 3; then row
  // 7 gives ",7", for "1-3,7". With none ticked the result is "".
  std::string text;
  for (int row = 0; row < 10; ++row) {
    if (!rows[static_cast<std::size_t>(row)]) continue;
    int last = row;
    while (last + 1 < 10 && rows[static_cast<std::size_t>(last + 1)]) ++last;
    if (!text.empty()) text += ",";
    text += std::to_string(row) + (last > row ? "-" + std::to_string(last) : "");
    // Jumps to the end of the run, so the loop's ++row starts past it.
    row = last;
  }
  return text;
}

}  // namespace

// Only absolute values count. A relative or empty XDG_CONFIG_HOME falls back to HOME, and without
// an absolute HOME the result is empty, which saveSheet reports.
std::string savedSheetsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/drimo/worksheets";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.config/drimo/worksheets";
  return {};
}

std::vector<std::string> argumentsOf(const app::SheetOrder& o) {
  const app::SheetKindRow& kind = app::sheetKind(o.kind);
  std::vector<std::string> args{std::string(kind.name)};
  auto add = [&](std::initializer_list<std::string> words) {
    args.insert(args.end(), words.begin(), words.end());
  };
  if (kind.choosesRows) {
    const bool all = std::all_of(o.rows.begin(), o.rows.end(), [](bool on) { return on; });
    // When all ten rows are ticked, no --rows is written at all.
    if (!all && rowList(o.rows) != "") add({"--rows", rowList(o.rows)});
    if (o.noZero) add({"--no-zero"});
  }
  // Count, per-page and layout are written only for kinds that are not presets. The layout goes
  // out as four comma-joined numbers.
  if (!kind.preset) {
    if (o.count) add({"--count", std::to_string(*o.count)});
    if (o.perPage) add({"--per-page", std::to_string(*o.perPage)});
    if (o.layout)
      add({"--layout", std::to_string(o.layout->RowsPerPage) + "," +
                           std::to_string(o.layout->ColumnsPerPage) + "," +
                           std::to_string(o.layout->CharsDown) + "," +
                           std::to_string(o.layout->CharsAcross)});
  }
  if (o.size != worksheet::PrintSize::Normal)
    add({"--size", std::string(worksheet::printSize(o.size).name)});
  if (o.title) add({"--title", *o.title});
  // An empty date is written as --no-date. A date equal to today's text is left out, so that
  // loading it on another day prints that day's date.
  if (o.date && o.date->empty()) add({"--no-date"});
  if (o.date && !o.date->empty() && *o.date != app::todayText()) add({"--date", *o.date});
  if (o.classFields) add({"--class-fields"});
  // A negative score writes a bare --score, a positive one writes --score with its number, and
  // zero writes nothing.
  if (o.score < 0) add({"--score"});
  if (o.score > 0) add({"--score", std::to_string(o.score)});
  if (!o.nameField) add({"--no-name"});
  if (o.answers) add({"--answers"});
  if (o.paper != vcl::Paper::A4) add({"--paper", std::string(vcl::paperSize(o.paper).name)});
  if (o.copies > 1) add({"--copies", std::to_string(o.copies)});
  if (o.dueOnly) add({"--due"});
  if (o.missedSince) {
    const std::chrono::year_month_day day(*o.missedSince);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    add({"--since", text});
  }
  return args;
}

std::optional<std::string> badSheetName(const std::string& name) {
  if (name.empty()) return "名前がありません。";
  // The limit counts bytes, so a name made of multi-byte characters reaches it sooner.
  if (name.size() > 100) return "名前が長すぎます。";
  // A leading dot keeps ordinary names apart from the window's own LastSheetName, which starts
  // with one.
  if (name.front() == '.' || name.find('/') != std::string::npos ||
      std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; }))
    return "名前に「/」や、はじめの「.」は使えません。";
  return std::nullopt;
}

std::optional<std::string> saveSheet(const std::string& name, const app::SheetOrder& order) {
  const std::string folder = savedSheetsFolder();
  if (folder.empty()) return "設定のフォルダがありません（HOME がありません）。";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return folder + ": " + error.message();
  std::string text;
  for (const std::string& arg : argumentsOf(order)) {
    // One argument a line: a text with a line break cannot be kept.
    if (arg.find('\n') != std::string::npos) return "改行のある題や日付は保存できません。";
    text += arg + "\n";
  }
  const files::WriteResult written = files::writeWhole(pathOf(name), text);
  if (!written) return files::printable(pathOf(name)) + ": " + written.cause;
  return std::nullopt;
}

std::optional<std::vector<std::string>> loadSheet(const std::string& name, std::string& cause) {
  // Only the window's own dot-named sheet is let past badSheetName.
  if (name != LastSheetName) {
    if (auto bad = badSheetName(name)) {
      cause = *bad;
      return std::nullopt;
    }
  }
  std::ifstream file(pathOf(name));
  if (!file) {
    cause = "「" + files::printable(name) + "」という保存したプリントはありません。";
    return std::nullopt;
  }
  std::vector<std::string> args;
  // Empty lines are dropped, so the final newline adds no argument.
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) args.push_back(line);
  return args;
}

std::vector<std::string> savedSheetNames() {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload turns a missing folder into an empty list instead of throwing. The
  // window's own sheet fails badSheetName and is left out.
  for (const auto& entry : fs::directory_iterator(savedSheetsFolder(), error)) {
    const fs::path path = entry.path();
    if (path.extension() != Suffix) continue;
    const std::string name = path.stem().string();
    if (!badSheetName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<std::string>> expandSaved(const std::vector<std::string>& args,
                                                    std::string& cause) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    // Both "--saved NAME" and "--saved=NAME" are accepted; a --saved with nothing after it is
    // passed on unchanged. The loaded arguments go in at its place, so options after it override
    // them. The first sheet that cannot be loaded ends the whole expansion with its cause.
    if (args[i] == "--saved" && i + 1 < args.size())
      name = args[++i];
    else if (args[i].starts_with("--saved="))
      name = args[i].substr(8);
    else {
      out.push_back(args[i]);
      continue;
    }
    const auto saved = loadSheet(name, cause);
    if (!saved) return std::nullopt;
    out.insert(out.end(), saved->begin(), saved->end());
  }
  return out;
}

}  // namespace command
