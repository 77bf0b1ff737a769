// What a row must be for the server to take it: the drills, problems and
// wrong digits the program itself can record, and nothing a pupil could
// forge by hand with their own role (a drill in the year −18774, a divisor of
// 0, a remainder as large as its divisor).
#pragma once

namespace records::server {

// Part of the server's schema: the tables' CHECK constraints, added to a
// server made by an earlier version too.
extern const char RowChecksSql[];

}  // namespace records::server
