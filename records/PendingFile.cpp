// Each event is a letter and its fields separated by spaces; the names in
// it (a kind, a cell) hold no spaces.
#include "records/PendingFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/WholeFile.h"

namespace records {
namespace {

// Every file that keepPending writes starts with this line, and readPending refuses any file whose
// first line differs from it.
constexpr const char* Heading = "drimo pending events 1";

// A name as the drill gives it: lower-case letters, digits, '_' and '-'.
bool plainName(const std::string& name) {
  // Empty names and names longer than 32 characters are refused before any character is checked,
  // so a kind or cell read back can never be empty.
  if (name.empty() || name.size() > 32) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

// The pending file sits beside the record under the same name plus a suffix, e.g.
// "records.sqlite3" gives "records.sqlite3.pending".
std::string pendingName(const std::string& recordFile) { return recordFile + ".pending"; }

std::string pendingLine(const Event& event) {
  std::ostringstream line;
  // Each alternative is tried in turn, and DrillEnded comes last. It is written as "F" with its
  // four results when it has them and as "E" without them. eventFromPendingLine reads these
  // letters back with the fields in the same order.
  if (const auto* e = std::get_if<DrillStarted>(&event))
    line << "S " << e->drill << ' ' << e->kind << ' ' << e->size << ' ' << e->at.ms << ' '
         << e->at.offsetMinutes;
  else if (const auto* e = std::get_if<ProblemShown>(&event))
    line << "P " << e->drill << ' ' << e->place << ' ' << e->dividend << ' ' << e->divisor << ' '
         << e->quotient << ' ' << e->remainder << ' ' << e->ms;
  else if (const auto* e = std::get_if<WrongDigit>(&event))
    line << "W " << e->drill << ' ' << e->place << ' ' << e->cell << ' ' << e->digit << ' '
         << e->ms;
  else if (const auto* e = std::get_if<RightAnswer>(&event))
    line << "R " << e->drill << ' ' << e->place << ' ' << e->ms;
  else if (const auto& e = std::get<DrillEnded>(event); e.results)
    line << "F " << e.drill << ' ' << e.at.ms << ' ' << e.at.offsetMinutes << ' '
         << e.results->firstTry << ' ' << e.results->mistakes << ' ' << e.results->rate << ' '
         << e.results->seconds;
  else
    line << "E " << e.drill << ' ' << e.at.ms << ' ' << e.at.offsetMinutes;
  // Each line carries its own newline, so keepPending can simply join lines after the heading.
  return line.str() + "\n";
}

std::optional<Event> eventFromPendingLine(const std::string& line) {
  std::istringstream in(line);
  char letter = 0;
  in >> letter;
  std::optional<Event> event;
  // A line whose first letter is not one of these six yields nothing, and readPending then fails
  // on that line.
  switch (letter) {
    case 'S': {
      DrillStarted e;
      if (in >> e.drill >> e.kind >> e.size >> e.at.ms >> e.at.offsetMinutes && plainName(e.kind))
        event = e;
      break;
    }
    case 'P': {
      ProblemShown e;
      if (in >> e.drill >> e.place >> e.dividend >> e.divisor >> e.quotient >> e.remainder >> e.ms)
        event = e;
      break;
    }
    case 'W': {
      WrongDigit e;
      if (in >> e.drill >> e.place >> e.cell >> e.digit >> e.ms && plainName(e.cell)) event = e;
      break;
    }
    case 'R': {
      RightAnswer e;
      if (in >> e.drill >> e.place >> e.ms) event = e;
      break;
    }
    case 'E':
    case 'F': {
      DrillEnded e;
      // "E" and "F" share the first three fields; an "F" line missing any of its four results
      // yields nothing rather than a drill without results.
      if (!(in >> e.drill >> e.at.ms >> e.at.offsetMinutes)) break;
      if (letter == 'F') {
        Results r;
        if (!(in >> r.firstTry >> r.mistakes >> r.rate >> r.seconds)) break;
        e.results = r;
      }
      event = e;
      break;
    }
    default:
      break;
  }
  std::string rest;
  // Extra words make the whole line unreadable rather than being ignored: "R 3 1 500 x" reads the
  // event and then "x", so nothing is returned.
  if (event && in >> rest) return std::nullopt;  // more than the event holds
  return event;
}

std::optional<std::vector<Event>> readPending(const std::string& recordFile, std::string& cause) {
  std::vector<Event> events;
  std::ifstream in(pendingName(recordFile), std::ios::binary);
  if (!in) {
    // A failed open with ENOENT means there is no pending file, which is an empty list and not an
    // error.
    if (errno == ENOENT) return events;
    cause = pendingName(recordFile) + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string line;
  if (!std::getline(in, line) || line != Heading) {
    cause = pendingName(recordFile) + " is not a file of kept answers";
    return std::nullopt;
  }
  for (int number = 2; std::getline(in, line); ++number) {
    auto event = eventFromPendingLine(line);
    if (!event) {
      cause = pendingName(recordFile) + ", line " + std::to_string(number) + " cannot be read";
      return std::nullopt;
    }
    events.push_back(std::move(*event));
  }
  // Running out of lines only sets eof and fail; bad is set when reading itself went wrong.
  if (in.bad()) {
    cause = pendingName(recordFile) + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return events;
}

bool keepPending(const std::string& recordFile, const std::vector<Event>& events,
                 std::string& cause) {
  // The kept events are read first and written out again ahead of the new ones. If the existing
  // file cannot be read, nothing is written and the file stays as it was.
  auto earlier = readPending(recordFile, cause);
  if (!earlier) return false;
  std::string text = std::string(Heading) + "\n";
  for (const Event& event : *earlier) text += pendingLine(event);
  for (const Event& event : events) text += pendingLine(event);
  const files::WriteResult written = files::writeWhole(
      pendingName(recordFile), text, {.replaceReadOnly = true, .privateMode = true});
  // The cause is set only when writing failed; the returned flag is the write's own result.
  if (!written) cause = pendingName(recordFile) + ": " + written.cause;
  return written.written;
}

}  // namespace records
