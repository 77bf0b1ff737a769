// drimo-records: the learning record from the command line. No toolkit and
// no display: it reads and writes the record file, and talks to the school
// server when asked to set it up.
#include <iostream>
#include <string>
#include <vector>

#include "command/RecordsCommand.h"

int main(int argc, char** argv) {
  return command::runRecords(std::vector<std::string>(argv + 1, argv + argc), records::locate(),
                             records::server::settingsPaths(), std::cin, std::cout, std::cerr);
}
