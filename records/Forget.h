// Deleting every record: the rows of the record file (with their traces in
// its free pages and journal) and the copies of broken files moved aside.
// A file of a newer version is left alone, as always.
#pragma once

#include <string>

#include "records/Location.h"

namespace records {

bool forgetEverything(const Location& location, std::string& cause);

}  // namespace records
