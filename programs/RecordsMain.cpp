// drimo-records: the learning record from the command line. No toolkit and
// no display: it reads and writes the record file, and talks to the school
// server when asked to set it up.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "command/RecordsCommand.h"
#include "records/server/SendingGroup.h"

int main(int argc, char** argv) {
  // A closed pipe or a size limit (ulimit -f) on what is written is a failed
  // write, told and exit 1, never the end of the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  records::server::SettingsPaths settings = records::server::settingsPaths();
  // Installed setgid to the sending group: its secret is read, and the
  // group given up, before anything else.
  std::string fault;
  if (!records::server::takeSendingSecret(args, settings, fault)) {
    std::cerr << "drimo-records: " << fault << "\n";
    return 1;
  }
  return command::runRecords(args, records::locate(), settings, std::cin, std::cout, std::cerr);
}
