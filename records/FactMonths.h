// The month-by-month count of every fact answered, kept by the database
// itself: triggers on the problem rows add and take away in the same
// transaction as the row, so the counts can never drift from the rows they
// count. It lets the progress page count a year or ten in a few
// milliseconds instead of reading millions of rows.
#pragma once

namespace records {

// The schema step that makes the table (filled from the rows already
// there), its triggers and the index a fact's months are read by.
extern const char FactMonthsSql[];

}  // namespace records
