#include "command/NotebookSheet.h"

#include "records/DueReviews.h"
#include "records/Notebook.h"
#include "records/Progress.h"
#include "records/RecordFile.h"

namespace command {

std::optional<std::string> fillNotebookFacts(app::SheetOrder& order, const std::string& recordFile,
                                             const records::Moment& now) {
  if (!app::sheetKind(order.kind).notebook) return std::nullopt;
  order.facts.clear();
  order.factsDue = 0;
  if (recordFile.empty()) return std::nullopt;
  // Read only: a printed sheet never moves, mends or migrates the record.
  records::ReadRecord record = records::openRecordToRead(recordFile);
  if (!record.db) {
    if (record.cause.empty()) return std::nullopt;  // nothing recorded yet
    return recordFile + ": " + record.cause;
  }
  std::string cause;
  const records::Day today = records::localDay(now);
  const auto facts = records::readNotebook(
      *record.db, today, {.dueOnly = order.dueOnly, .missedSince = order.missedSince}, cause);
  if (!facts) return cause;
  for (const records::NotebookFact& fact : *facts) {
    if (fact.divisor <= 0) continue;
    order.facts.push_back(records::factProblem(fact.dividend, fact.divisor));
    if (records::isDue(fact, today)) ++order.factsDue;
  }
  return std::nullopt;
}

}  // namespace command
