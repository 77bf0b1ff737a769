// The month-by-month count of every fact answered, kept by the database
// itself: triggers on the problem rows add and take away in the same
// transaction as the row, so the counts can never drift from the rows they
// count. It lets the progress page count a year or ten in a few
// milliseconds instead of reading millions of rows.
#pragma once

namespace records {

// The schema step that makes the table (filled from the rows already
// there), its triggers and the indexes the progress page reads by: the
// last miss of each fact, and every figure of a drill in start order.
extern const char FactMonthsSql[];

}  // namespace records
