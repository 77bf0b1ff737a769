// The day-by-day and month-by-month count of every fact a pupil answered,
// kept by the server itself, so that a class's map of hard facts is counted
// from some ten thousand counts a pupil instead of millions of problem rows
// (the local record's month counts do the same for one pupil).
#pragma once

namespace records::server {

// Part of the server's schema: the table, its triggers and who reads it.
extern const char FactDaysSql[];

}  // namespace records::server
