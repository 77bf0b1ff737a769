// drimo-records: the learning record from the command line. Lists drills,
// shows one, exports and imports, forgets everything, switches recording off
// and on, says where the record is. Exit codes as drimo-worksheet's.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "records/Location.h"

namespace command {

// args without the program's name; location nullopt when there is no home.
int runRecords(const std::vector<std::string>& args, const std::optional<records::Location>& location,
               std::istream& in, std::ostream& out, std::ostream& err);

std::string recordsUsage();

}  // namespace command
