/*
 * Gives the review drill the notebook's due facts for the local day of clock(), reopening the
 * record on every call. A missing file name or an unreadable record yields an empty list.
 */
#include "records/DueReviews.h"

#include <ostream>

#include "records/Notebook.h"
#include "records/Progress.h"
#include "records/RecordState.h"

namespace records {

DueReviews::DueReviews(std::string file, std::function<void()> written, std::ostream& errors)
    : file_(std::move(file)), written_(std::move(written)), errors_(errors) {}

std::vector<core::TProblem> DueReviews::dueToday() {
  if (written_) written_();
  std::vector<core::TProblem> due;
  if (file_.empty()) return due;
  const Moment at = clock();
  OpenedRecord record = openForReading(file_, at);
  std::string cause = record.cause;
  std::optional<std::vector<NotebookFact>> facts;
  if (record.db)
    facts = readNotebook(*record.db, localDay(at), {.dueOnly = true, .missedSince = std::nullopt},
                         cause);
  if (!facts) {
    // told_ latches on the first failure that has a cause, so the stream hears of it once; a
    // failure with an empty cause says nothing.
    if (!cause.empty() && !told_)
      errors_ << "drimo: the review cannot read the record: " << cause << '\n';
    told_ = told_ || !cause.empty();
    return due;
  }
  for (const NotebookFact& fact : *facts)
    if (fact.divisor > 0) due.push_back(factProblem(fact.dividend, fact.divisor));
  return due;
}

core::TProblem factProblem(std::int32_t dividend, std::int32_t divisor) {
  core::TProblem problem;
  problem.Dividend = dividend;
  problem.Divisor = divisor;
  // A zero divisor leaves quotient and remainder as TProblem sets them. Example: 17 and 5 give 3
  // remainder 2.
  if (divisor > 0) {
    problem.Quotient = dividend / divisor;
    problem.Remainder = dividend % divisor;
  }
  return problem;
}

}  // namespace records
