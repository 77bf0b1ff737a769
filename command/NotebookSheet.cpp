#include "command/NotebookSheet.h"

#include <sys/stat.h>

#include "files/Printable.h"
#include "records/server/Settings.h"

#include "records/DueReviews.h"
#include "records/Notebook.h"
#include "records/Progress.h"
#include "records/RecordState.h"

namespace command {

std::optional<std::string> fillNotebookFacts(app::SheetOrder& order, const std::string& recordFile,
                                             const records::Moment& now) {
  if (!app::sheetKind(order.kind).notebook) return std::nullopt;
  order.facts.clear();
  order.factsDue = 0;
  if (recordFile.empty()) return std::nullopt;
  records::OpenedRecord record = records::openForReading(recordFile, now);
  if (!record.db) {
    if (record.cause.empty()) return std::nullopt;  // no record yet
    return record.cause;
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

namespace {

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A pupil of the teacher's classes on the school server.
std::optional<std::string> fillFromServer(app::SheetOrder& /*order*/, const std::string& pupil,
                                          const records::Moment& /*now*/) {
  if (!records::server::loadSettings(records::server::settingsPaths()).configured)
    return "「" + files::printable(pupil) +
           "」という子どもはこのコンピュータにいません。学校のサーバーも設定されていません。";
  return "学校のサーバーから「" + files::printable(pupil) +
         "」のまちがいノートを読むことは、まだできません。その子のきろくのファイルを --record "
         "で指定してください。";
}

}  // namespace

std::optional<std::string> fillMissedSheet(app::SheetOrder& order, const RecordChoice& whose,
                                           const records::Moment& now) {
  if (!app::sheetKind(order.kind).notebook) return std::nullopt;
  if (!whose.pupil.empty()) return fillFromServer(order, whose.pupil, now);
  if (!whose.file.empty()) {
    // A file named on purpose that is not there is a mistake, not an empty notebook.
    if (!fileExists(whose.file))
      return "きろくのファイル「" + files::printable(whose.file) + "」がありません。";
    return fillNotebookFacts(order, whose.file, now);
  }
  return fillNotebookFacts(order, whose.own, now);
}

}  // namespace command
