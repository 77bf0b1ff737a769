// drimo-worksheet: a teacher's way to the worksheets. Needs no display: with
// none, and no platform chosen, it runs on Qt's offscreen platform. Help,
// the version and a wrong command line are answered before Qt starts.
#include <iostream>
#include <string>
#include <vector>

#include "command/SheetCommand.h"
#include "qt/Application.h"

int main(int argc, char** argv) {
  const command::ParsedArguments parsed =
      command::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  const auto* request = std::get_if<command::PrintRequest>(&parsed);
  if (!request) return command::answerWithoutPrinting(parsed, std::cout, std::cerr);

  qtui::preferOffscreenWithoutDisplay();
  qtui::keepToolkitNoticesQuiet();
  // The command line is ours alone; Qt reads none of it.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  qtui::Application application(qtArgc, qtArgv);
  return command::printSheet(*request, std::cout, std::cerr);
}
