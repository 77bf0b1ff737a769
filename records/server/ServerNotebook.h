// A pupil's mistake notebook read from the school's server, for a teacher
// printing that pupil a missed sheet: the pupil's answers fact by fact, put
// through the same rule as the pupil's own record. Who may read which pupil
// is the server's business (a teacher's classes only).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/Notebook.h"
#include "records/server/Connection.h"

namespace records::server {

// Whether the connected role may read a pupil of that name; nothing (and
// the cause) when the server cannot be asked.
std::optional<bool> pupilReadable(Connection& server, const std::string& pupil, std::string& cause);

// The pupil's notebook on the day given, in the order readNotebook gives.
std::optional<std::vector<NotebookFact>> readPupilNotebook(Connection& server,
                                                           const std::string& pupil, Day today,
                                                           const NotebookFilter& filter,
                                                           std::string& cause);

}  // namespace records::server
