// drimo-worksheet: a teacher's way to the worksheets. With no arguments it
// opens the worksheet window, which needs a desktop; with arguments it needs
// no display: with none, and no platform chosen, it runs on Qt's offscreen
// platform. Help, the version and a wrong command line are answered before
// Qt starts.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "command/SheetCommand.h"
#include "qt/Application.h"
#include "qt/sheetwindow/RunSheetWindow.h"

namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

int openWindow(char* program) {
  if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    std::cerr << "drimo-worksheet: the worksheet window needs a graphical desktop (X11 or "
                 "Wayland), and neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                 "To print from the command line, see: drimo-worksheet --help\n";
    return command::NotPrinted;
  }
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  qtui::Application application(qtArgc, qtArgv, qtui::Program::Worksheets);
  return qtui::runSheetWindow();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return openWindow(argv[0]);
  // A closed pipe on standard output is a failed write, told and exit 1.
  std::signal(SIGPIPE, SIG_IGN);

  const command::ParsedArguments parsed =
      command::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  const auto* request = std::get_if<command::PrintRequest>(&parsed);
  if (!request) return command::answerWithoutPrinting(parsed, std::cout, std::cerr);

  qtui::preferOffscreenWithoutDisplay();
  qtui::keepToolkitNoticesQuiet();
  // The command line is ours alone; Qt reads none of it.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  qtui::Application application(qtArgc, qtArgv, qtui::Program::Worksheets);
  return command::printSheet(*request, std::cout, std::cerr);
}
