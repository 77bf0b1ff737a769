// Each subcommand is a row of one table: its name, its usage line and the
// routine that runs it. Reads open the file read-only and never change it;
// writes to a file go through the whole-or-nothing writer.
#include "command/RecordsCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <utility>

#include "command/RecordsCall.h"
#include "command/ServerCommand.h"
#include "files/WholeFile.h"
#include "records/Exchange.h"
#include "records/Forget.h"
#include "records/Reading.h"
#include "records/RecordFile.h"
#include "records/Schema.h"
#include "records/Times.h"

namespace command {
namespace {

// The record opened for reading; nullopt with nothing said when there is no
// file yet (then there is nothing to read), or with the reason said.
std::optional<records::Database> openForReading(const Call& call, bool& failed) {
  failed = false;
  // A missing file is not a failure: nullopt with failed still false, and the caller shows an
  // empty record.
  if (::access(call.location.file().c_str(), F_OK) != 0) return std::nullopt;
  std::string cause;
  auto db =
      records::Database::open(call.location.file(), records::Database::Access::ReadOnly, cause);
  if (db) {
    const records::SchemaState state = records::inspectSchema(*db, cause);
    // A newer program's file is read as far as it can be.
    if (state == records::SchemaState::Current || state == records::SchemaState::Newer) return db;
  }
  // Reached when opening fails or the schema is neither Current nor Newer; the cause is reported
  // with the file's path.
  failed = true;
  call.fail(call.location.file() + ": " + cause);
  return std::nullopt;
}

// Pads to a width in characters, not bytes: "÷" and "…" are one each.
std::string padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  // Every byte except UTF-8 continuation bytes (10xxxxxx) counts, so "7 ÷ 2 = 3 … 1" is 17 bytes
  // but 13 characters, and it gets two spaces to reach 15. Text wider than the width is not cut.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return text + std::string(width > characters ? width - characters : 0, ' ');
}

std::string minutesAndSeconds(std::int64_t seconds) {
  // 125 seconds gives "2:05": the seconds are padded to two digits, the minutes are not.
  return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
         std::to_string(seconds % 60);
}

// "2026-12-17 15:02" of the ISO form.
std::string shortTime(const records::Moment& at) {
  const std::string iso = records::isoTime(at);
  // Keeps the date and the hours and minutes, dropping the seconds and anything after them.
  return iso.substr(0, 10) + " " + iso.substr(11, 5);
}

int list(const Call& call) {
  if (!call.args.empty()) return call.usage("list takes no arguments");
  bool failed = false;
  auto db = openForReading(call, failed);
  if (failed) return Failed;
  // The heading is printed even without a record file, so an empty record lists the heading alone.
  call.out << "id                started           kind       size  finished  first try  "
              "mistakes  rate  time\n";
  if (!db) return Done;
  std::string cause;
  const auto rows = records::listDrills(*db, cause);
  if (!rows) return call.fail(cause);
  // Ten years of drills are some 60 000 lines: printed with snprintf.
  std::string text;
  char line[160];
  for (const records::DrillRow& d : *rows) {
    // Fixed columns; a longer formatted line is cut at the buffer's 160 bytes.
    int n = std::snprintf(line, sizeof line, "%s  %s  %-9s%6d  %-8s", records::idText(d.id).c_str(),
                          shortTime(d.started).c_str(), d.kind.c_str(), d.size,
                          d.finished ? "yes" : "no");
    // The results columns continue where the first part ended.
    if (d.finished && n > 0)
      std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%11lld%10lld%5lld%%%6s",
                    static_cast<long long>(d.firstTry.value_or(0)),
                    static_cast<long long>(d.mistakes.value_or(0)),
                    static_cast<long long>(d.rate.value_or(0)),
                    minutesAndSeconds(d.seconds.value_or(0)).c_str());
    text += line;
    // A finished drill's line ends at the time; an unfinished one has no blanks after it.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\n';
  }
  call.out << text;
  return Done;
}

int show(const Call& call) {
  if (call.args.size() != 1) return call.usage("show takes one drill id (as list shows it)");
  const std::string& prefix = call.args[0];
  // A text that is no id is a command-line error (exit 2) and is found before the record is
  // opened.
  if (!records::idFromText(prefix)) return call.usage("not a drill id: " + prefix);
  bool failed = false;
  auto db = openForReading(call, failed);
  if (failed) return Failed;
  if (!db) return call.fail("no drill " + prefix + ": nothing is recorded yet");
  std::string cause;
  std::string lower = prefix;
  // Matched in lower case, so an id typed in capitals finds the same drill.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto ids = records::drillsStartingWith(*db, lower, cause);
  if (!ids) return call.fail(cause);
  // The prefix must name exactly one drill; none or several is a failure, and the message gives
  // the count.
  if (ids->empty()) return call.fail("no drill " + prefix);
  if (ids->size() > 1)
    return call.fail(prefix + " names " + std::to_string(ids->size()) +
                     " drills; give more of the id");
  const auto record = records::readDrill(*db, ids->front(), cause);
  if (!record) return call.fail(cause);

  const records::DrillRow& d = record->drill;
  call.out << "drill     " << records::idText(d.id) << "\nkind      " << d.kind << ", " << d.size
           << " problems\nstarted   " << records::isoTime(d.started) << "\nended     "
           << (d.ended ? records::isoTime(*d.ended) : "-") << "\n";
  if (d.finished)
    call.out << "results   " << d.firstTry.value_or(0) << " right at the first try, "
             << d.mistakes.value_or(0) << " mistakes, " << d.rate.value_or(0) << "%, "
             << minutesAndSeconds(d.seconds.value_or(0)) << "\n";
  else
    call.out << "results   none: left unfinished\n";
  call.out << "\n place  problem        first try  seconds  wrong digits (cell digit at seconds)\n";
  for (const records::ProblemRow& p : record->problems) {
    std::ostringstream problem;
    problem << p.dividend << " ÷ " << p.divisor << " = " << p.quotient;
    // The remainder is shown only when it is not zero.
    if (p.remainder) problem << " … " << p.remainder;
    std::ostringstream line;
    // setw applies to the next value only; the first-try column is left-aligned and the seconds
    // column right-aligned.
    line << std::setw(6) << p.place << "  " << padded(problem.str(), 15) << std::left
         << std::setw(11) << (p.firstTry ? (*p.firstTry ? "yes" : "no") : "-") << std::right
         << std::setw(7) << (p.answerMs ? records::secondsText(*p.answerMs) : "-") << " ";
    for (const records::WrongDigitRow& w : p.wrongDigits)
      line << " " << w.cell << " " << w.digit << " at " << records::secondsText(w.atMs);
    call.out << line.str() << "\n";
  }
  return Done;
}

int exportRecords(const Call& call) {
  // JSON is the default, and the last of --csv and --json wins.
  bool csv = false;
  std::optional<std::string> target;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    const std::string& a = call.args[i];
    if (a == "--csv")
      csv = true;
    else if (a == "--json")
      csv = false;
    else if (a == "-o" && i + 1 < call.args.size())
      target = call.args[++i];
    else if (a == "-o")
      return call.usage("-o needs a file name");
    else
      return call.usage("export does not take " + a);
  }
  bool failed = false;
  auto db = openForReading(call, failed);
  if (failed) return Failed;

  // To standard output line by line; to a file whole, once complete.
  std::string content = csv ? records::csvHeading() : "";
  // The return value tells forEachDrill whether to go on: to a file always, to standard output
  // only while the stream is good, so a closed pipe stops the export.
  const auto emit = [&](std::string text) {
    if (target)
      content += text;
    else
      call.out << text;
    return target.has_value() || call.out.good();
  };
  // Standard output gets the CSV heading at once; for a file, content already begins with it.
  if (!target) emit(std::exchange(content, {}));
  std::string cause;
  // Without a record file the export is the CSV heading alone, or nothing in JSON.
  if (db && !records::forEachDrill(
                *db,
                [&](const records::DrillRecord& r) {
                  return emit(csv ? records::csvRows(r) : records::jsonLine(r));
                },
                cause))
    return call.fail(cause);
  if (!target) {
    call.out.flush();
    // Flushed first, so a write that fails late is still caught.
    return call.out.good() ? Done : call.fail("cannot write the export to standard output");
  }
  const files::WriteResult written = files::writeWhole(*target, content);
  if (!written) return call.fail("cannot write " + *target + ": " + written.cause);
  return Done;
}

int importRecords(const Call& call) {
  if (call.args.size() != 1) return call.usage("import takes one file, an export in JSON Lines");
  const std::string& source = call.args[0];
  std::ifstream file(source, std::ios::binary);
  if (!file) return call.fail("cannot read " + source + ": " + std::strerror(errno));
  std::vector<records::DrillRecord> drills;
  std::string line, cause;
  // Numbering includes the blank lines, so the number in a message matches the line in the file.
  for (std::int64_t number = 1; std::getline(file, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto drill = records::drillFromJsonLine(line, cause);
    // Every line is parsed before the record is opened, so one bad line imports nothing.
    if (!drill)
      return call.fail(source + ", line " + std::to_string(number) + ": " + cause +
                       "; nothing was imported");
    drills.push_back(std::move(*drill));
  }
  // bad() tells a read error apart from the normal end of the file.
  if (file.bad()) return call.fail("cannot read " + source + "; nothing was imported");

  if (!records::makeFolder(call.location.folder, cause)) return call.fail(cause);
  auto opened = records::openRecordFile(call.location.file(), 5000, records::now());
  // An unreadable record is set aside and import goes on into a new one; the move is reported on
  // the error stream.
  if (!opened.movedAside.empty())
    call.err << Program << ": " << call.location.file() << " could not be read; it was moved to "
             << opened.movedAside << "\n";
  if (!opened.db) return call.fail(call.location.file() + ": " + opened.cause);
  records::ImportCount count;
  // With a school server configured, what is imported is sent too.
  const bool toServer = records::server::loadSettings(call.settings).configured;
  if (!records::importDrills(*opened.db, drills, count, cause, toServer))
    return call.fail(call.location.file() + ": " + cause + "; nothing was imported");
  call.out << count.added << " drills imported, " << count.present << " already recorded\n";
  return Done;
}

int forget(const Call& call) {
  bool asked = true;
  for (const std::string& a : call.args) {
    if (a == "--yes")
      asked = false;
    else
      return call.usage("forget does not take " + a);
  }
  if (asked) {
    call.out << "Delete every drill recorded in " << call.location.folder
             << "? This cannot be undone. [y/N] " << std::flush;
    std::string answer;
    std::getline(call.in, answer);
    // Only "y", "Y" or "yes" deletes; an empty line or end of input keeps everything.
    if (answer != "y" && answer != "Y" && answer != "yes") {
      call.out << "Nothing was deleted.\n";
      return Done;
    }
  }
  std::string cause;
  if (!records::forgetEverything(call.location, cause))
    return call.fail(cause + "; nothing was deleted");
  call.out << "Every record is deleted.\n";
  return Done;
}

int switchOff(const Call& call) {
  if (!call.args.empty()) return call.usage("off takes no arguments");
  std::string cause;
  // The folder is made first, so recording can be switched off before anything is recorded.
  if (!records::makeFolder(call.location.folder, cause)) return call.fail(cause);
  const files::WriteResult written = files::writeWhole(
      call.location.offMark(),
      "While this file exists, ドリモ records nothing. Delete it (or run drimo-records on) to "
      "record again.\n");
  if (!written) return call.fail("cannot write " + call.location.offMark() + ": " + written.cause);
  call.out << "Recording is off: ドリモ writes nothing from now on. What was recorded stays; "
              "drimo-records forget deletes it.\n";
  return Done;
}

int switchOn(const Call& call) {
  if (!call.args.empty()) return call.usage("on takes no arguments");
  // A missing mark is not an error, so running on twice succeeds.
  if (::unlink(call.location.offMark().c_str()) != 0 && errno != ENOENT)
    return call.fail("cannot remove " + call.location.offMark() + ": " + std::strerror(errno));
  call.out << "Recording is on.\n";
  return Done;
}

int path(const Call& call) {
  if (!call.args.empty()) return call.usage("path takes no arguments");
  call.out << call.location.file() << "\n";
  return Done;
}

struct Subcommand {
  const char* name;
  const char* usage;
  int (*run)(const Call&);
};

// The rows' order is the order of the usage text; a subcommand is found by its exact name.
constexpr Subcommand Subcommands[] = {
    {"list", "list                          the drills, newest first", list},
    {"show", "show ID                       every problem of a drill, its wrong digits and times",
     show},
    {"export", "export [--csv|--json] [-o FILE]  every drill: JSON Lines (the default) or CSV",
     exportRecords},
    {"import", "import FILE                   adds the drills of an export not yet recorded",
     importRecords},
    {"forget", "forget [--yes]                deletes every record (asks first)", forget},
    {"off", "off                           stops recording", switchOff},
    {"on", "on                            records again", switchOn},
    {"path", "path                          where the record is", path},
    {"server", "server init|add-pupil|add-teacher|status|send  the school server (server --help)",
     runServer},
};

}  // namespace

std::string recordsUsage() {
  std::string text = "usage: drimo-records COMMAND\n";
  for (const Subcommand& s : Subcommands) text += std::string("  drimo-records ") + s.usage + "\n";
  return text;
}

int runRecords(const std::vector<std::string>& args,
               const std::optional<records::Location>& location,
               const records::server::SettingsPaths& settings, std::istream& in, std::ostream& out,
               std::ostream& err) {
  if (args.empty()) {
    err << Program << ": no command given\n" << recordsUsage();
    return BadCommandLine;
  }
  // Help is answered before the location check, so it works without HOME.
  if (args[0] == "--help" || args[0] == "-h") {
    out << recordsUsage();
    return Done;
  }
  for (const Subcommand& s : Subcommands) {
    if (args[0] != s.name) continue;
    // The location is checked only once a name matches, so an unknown command still gets the usage
    // text.
    if (!location) {
      err << Program << ": neither XDG_DATA_HOME nor HOME names a folder\n";
      return Failed;
    }
    // The subcommand sees only the arguments after its own name.
    const Call call{{args.begin() + 1, args.end()}, *location, settings, in, out, err};
    return s.run(call);
  }
  err << Program << ": unknown command " << args[0] << "\n" << recordsUsage();
  return BadCommandLine;
}

}  // namespace command
