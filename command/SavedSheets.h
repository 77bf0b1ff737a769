// Sheets kept by name: a sheet's options as the command line writes them,
// one argument a line, in a small text file of the user's configuration
// folder ($XDG_CONFIG_HOME/drimo/worksheets/NAME.sheet, by default under
// ~/.config), written whole or not at all. The worksheet window keeps its
// last sheet there too, under a name of its own; `drimo-worksheet --saved
// NAME` prints one. No Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SheetOrder.h"

namespace command {

// The name the window keeps its last sheet under.
inline constexpr const char* LastSheetName = ".前回";

// The folder of kept sheets; empty without a home.
std::string savedSheetsFolder();

// The options that make this order again (the sheet first); the seed, the
// notebook's facts and where it prints are not kept, and a date that is
// today stays "today".
std::vector<std::string> argumentsOf(const app::SheetOrder& order);

// Why a name cannot be a kept sheet's, or nothing when it can.
std::optional<std::string> badSheetName(const std::string& name);

// Keeps the order under the name; the cause when it cannot.
std::optional<std::string> saveSheet(const std::string& name, const app::SheetOrder& order);
// The kept arguments, or nothing (and the cause).
std::optional<std::vector<std::string>> loadSheet(const std::string& name, std::string& cause);
// The names kept, in order, without the window's own.
std::vector<std::string> savedSheetNames();

// The command line with "--saved NAME" replaced by the kept arguments, so
// that options after it change them; the cause when the sheet is not there.
std::optional<std::vector<std::string>> expandSaved(const std::vector<std::string>& args,
                                                    std::string& cause);

}  // namespace command
