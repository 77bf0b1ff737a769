// drimo-records: the learning record from the command line. No toolkit and
// no display: it reads and writes the record file, and talks to the school
// server when asked to set it up.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "command/RecordsCommand.h"

int main(int argc, char** argv) {
  // A closed pipe or a size limit (ulimit -f) on what is written is a failed
  // write, told and exit 1, never the end of the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return command::runRecords(std::vector<std::string>(argv + 1, argv + argc), records::locate(),
                             records::server::settingsPaths(), std::cin, std::cout, std::cerr);
}
