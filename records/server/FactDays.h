// The day-by-day count of every fact a pupil answered, kept by the server
// itself, so that a class's map of hard facts is counted from a few hundred
// thousand counts instead of millions of problem rows (the local record's
// month counts do the same for one pupil).
#pragma once

namespace records::server {

// Part of the server's schema: the table, its triggers and who reads it.
extern const char FactDaysSql[];

}  // namespace records::server
