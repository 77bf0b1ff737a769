// The command line of drimo-worksheet, read into a worksheet order and where
// it goes. Plain C++ over strings: any input gives an order, a request for
// help or the version, or one line naming what is wrong.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/SheetOrder.h"

namespace command {

struct PdfFile {
  std::string path;  // empty: named after the sheet, in the current folder; "-": standard output
  bool replaceReadOnly = false;  // --force
};
struct PrinterQueue {
  std::string name;  // empty: the default printer
};

// Whose learning record a missed sheet reads: the account's own (both
// empty), a record file, or a pupil by name.
struct WhoseRecord {
  std::string file;   // --record
  std::string pupil;  // --pupil
};

struct PrintRequest {
  app::SheetOrder order;
  std::variant<PdfFile, PrinterQueue> destination;
  // The answer pages in a file of their own; PDF only.
  std::optional<std::string> answersFile;
  WhoseRecord record;
};
struct HelpRequest {};
struct VersionRequest {};
struct UsageError {
  std::string message;  // one line, naming the argument
};

using ParsedArguments = std::variant<PrintRequest, HelpRequest, VersionRequest, UsageError>;

// The arguments after the program's name.
ParsedArguments parseArguments(const std::vector<std::string>& args);

// The usage lines, and the whole help with the presets' captions.
std::string usageText();
std::string helpText();

// "2026-12-01": a day of the calendar, nothing else.
std::optional<std::chrono::sys_days> isoDay(std::string_view text);

// The PDF file a request without -o writes: the sheet's name in the current folder.
std::string defaultPdfName(const app::SheetOrder& order);

}  // namespace command
