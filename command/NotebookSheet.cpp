/*
 * Fills a notebook-kind sheet order with division facts from one learning record: a local record
 * file, or a pupil's notebook on the school server. fillMissedSheet chooses the source. A named
 * pupil is looked up first among the children added on this computer and then on the server; a
 * named file must exist; otherwise the account's own file is used. Both readers clear the order's
 * facts and due count before putFacts adds to them. A returned string is the message to show;
 * nullopt means the order is ready to print.
 */
#include "command/NotebookSheet.h"

#include <sys/stat.h>

#include "files/Printable.h"
#include "records/DueReviews.h"
#include "records/Location.h"
#include "records/Notebook.h"
#include "records/Progress.h"
#include "records/RecordFile.h"
#include "records/server/ServerNotebook.h"
#include "records/server/Settings.h"

namespace command {

namespace {

// The facts into the order, due ones first as they come.
void putFacts(app::SheetOrder& order, const std::vector<records::NotebookFact>& facts,
              records::Day today) {
  for (const records::NotebookFact& fact : facts) {
    // A fact whose divisor is zero or negative is neither added nor counted as due.
    if (fact.divisor <= 0) continue;
    order.facts.push_back(records::factProblem(fact.dividend, fact.divisor));
    // factsDue counts the due facts among those added: three facts with one due leave three facts
    // and factsDue at 1.
    if (records::isDue(fact, today)) ++order.factsDue;
  }
}

}  // namespace

std::optional<std::string> fillNotebookFacts(app::SheetOrder& order, const std::string& recordFile,
                                             const records::Moment& now) {
  // An order of another kind returns before the clearing below, so its facts stay as they were.
  if (!app::sheetKind(order.kind).notebook) return std::nullopt;
  order.facts.clear();
  order.factsDue = 0;
  // No path means an empty notebook: the order is cleared and no error is reported.
  if (recordFile.empty()) return std::nullopt;
  // Read only: a printed sheet never moves, mends or migrates the record.
  records::ReadRecord record = records::openRecordToRead(recordFile);
  if (!record.db) {
    // No database and no cause means the file is not there yet.
    if (record.cause.empty()) return std::nullopt;  // nothing recorded yet
    return recordFile + ": " + record.cause;
  }
  std::string cause;
  // One day value serves both the read and the isDue check, so the two agree on what is due.
  const records::Day today = records::localDay(now);
  const auto facts = records::readNotebook(
      *record.db, today, {.dueOnly = order.dueOnly, .missedSince = order.missedSince}, cause);
  if (!facts) return cause;
  putFacts(order, *facts, today);
  return std::nullopt;
}

namespace {

bool fileExists(const std::string& path) {
  // Only stat's success is checked, so a folder of that name also counts as existing.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A pupil of the teacher's classes on the school server.
std::optional<std::string> fillFromServer(app::SheetOrder& order, const std::string& pupil,
                                          const records::Moment& now) {
  namespace server = records::server;
  const std::string who = "「" + files::printable(pupil) + "」";
  const server::LoadedSettings loaded = server::loadSettings(server::settingsPaths());
  // With no settings at all, the message says the child is neither on this computer nor reachable
  // through a server; settings that exist but fail give their own fault.
  if (!loaded.configured)
    return who + "という子どもはこのコンピュータにいません。学校のサーバーも設定されていません。";
  if (!loaded.settings) return loaded.fault;
  std::string cause;
  const auto parameters = server::connectionParameters(*loaded.settings, cause);
  if (!parameters) return cause;
  server::Connection connection = server::Connection::open(*parameters, cause);
  if (!connection) return "学校のサーバーにつながりません: " + cause;
  // nullopt is a failed query with its cause; false means the pupil is outside the teacher's
  // classes.
  const std::optional<bool> readable = server::pupilReadable(connection, pupil, cause);
  if (!readable) return cause;
  if (!*readable) return who + "という児童は、受けもちのクラスにいません。";
  const records::Day today = records::localDay(now);
  const auto facts = server::readPupilNotebook(
      connection, pupil, today, {.dueOnly = order.dueOnly, .missedSince = order.missedSince},
      cause);
  if (!facts) return cause;
  // Unlike the file path, the order is cleared only after the read succeeds, so on an earlier
  // failure it keeps what it held.
  order.facts.clear();
  order.factsDue = 0;
  putFacts(order, *facts, today);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> fillMissedSheet(app::SheetOrder& order, const RecordChoice& whose,
                                           const records::Moment& now) {
  if (!app::sheetKind(order.kind).notebook) return std::nullopt;
  // Precedence is pupil, then file, then the account's own record.
  if (!whose.pupil.empty()) {
    // A child added on this computer comes before a pupil of the school's server.
    const std::optional<records::Location> here = records::locate();
    // Without a location there are no local children, and the server is asked directly.
    if (const auto child = here ? records::addedPupil(*here, whose.pupil) : std::nullopt)
      return fillNotebookFacts(order, child->file(), now);
    return fillFromServer(order, whose.pupil, now);
  }
  if (!whose.file.empty()) {
    // A file named on purpose that is not there is a mistake, not an empty notebook.
    if (!fileExists(whose.file))
      return "きろくのファイル「" + files::printable(whose.file) + "」がありません。";
    return fillNotebookFacts(order, whose.file, now);
  }
  return fillNotebookFacts(order, whose.own, now);
}

}  // namespace command
