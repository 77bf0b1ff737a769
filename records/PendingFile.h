// The small file beside the record that keeps what a window could not write
// when it closed (the record locked by another program, read-only, on a
// full disk): records.sqlite3.pending, one event a line. It is written whole
// or not at all, and the next window that opens the record merges it in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/Events.h"

namespace records {

std::string pendingName(const std::string& recordFile);

// Adds the events to those the file already keeps; false and the cause if
// it cannot be written (then it is as it was).
bool keepPending(const std::string& recordFile, const std::vector<Event>& events,
                 std::string& cause);

// The events kept, oldest first: none without a file, nullopt and the cause
// when it cannot be read or is not one of ours.
std::optional<std::vector<Event>> readPending(const std::string& recordFile, std::string& cause);

// One event as a line of the file, and back.
std::string pendingLine(const Event& event);
std::optional<Event> eventFromPendingLine(const std::string& line);

}  // namespace records
