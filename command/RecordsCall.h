// What each subcommand of drimo-records is given, and the way it ends:
// exit codes as drimo-worksheet's, messages that start with the program's
// name.
#pragma once

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "files/Printable.h"
#include "records/Location.h"
#include "records/server/Settings.h"

namespace command {

inline constexpr const char* Program = "drimo-records";

// 2 a wrong command line, 1 a failure.
enum ExitCode { Done = 0, Failed = 1, BadCommandLine = 2 };

std::string recordsUsage();

struct Call {
  std::vector<std::string> args;  // after the subcommand
  const records::Location& location;
  const records::server::SettingsPaths& settings;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool pupil = false;  // the record of a child added on this computer, never sent

  // Names from outside (a file, an id) reach the terminal with their
  // control characters escaped.
  int fail(const std::string& what) const {
    err << Program << ": " << files::printable(what) << "\n";
    return Failed;
  }
  // Standard output refused what was written: a full disk, a closed pipe,
  // a size limit (error, the errno of the failed write, or 0).
  int outputFailed(int error) const {
    return fail(std::string("cannot write to standard output") +
                (error ? std::string(": ") + std::strerror(error) : std::string()));
  }
  int usage(const std::string& what) const {
    err << Program << ": " << files::printable(what) << "\n" << recordsUsage();
    return BadCommandLine;
  }
};

}  // namespace command
