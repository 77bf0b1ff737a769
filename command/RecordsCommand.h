// drimo-records: the learning record from the command line. Lists drills,
// shows one, exports and imports, forgets everything, switches recording off
// and on, says where the record is, and sets up the school server. Exit
// codes as drimo-worksheet's.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "records/Location.h"
#include "records/server/Settings.h"

namespace command {

// args without the program's name; location nullopt when there is no home;
// settings, where the school server's settings files are.
int runRecords(const std::vector<std::string>& args,
               const std::optional<records::Location>& location,
               const records::server::SettingsPaths& settings, std::istream& in, std::ostream& out,
               std::ostream& err);

std::string recordsUsage();

}  // namespace command
