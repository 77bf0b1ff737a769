// drimo-worksheet: a teacher's way to the worksheets. With no arguments it
// opens the worksheet window, which needs a desktop; with arguments it needs
// no display: with none, and no platform chosen, it runs on Qt's offscreen
// platform. Help, the version and a wrong command line are answered before
// Qt starts.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/NotebookSheet.h"
#include "command/SavedSheets.h"
#include "files/Printable.h"
#include "qt/Application.h"
#include "qt/sheetcommand/LoginCardsPrinting.h"
#include "qt/sheetcommand/SheetCommand.h"
#include "qt/teacherwindow/RunTeacherWindow.h"
#include "records/Location.h"

namespace {

// The learning record a missed sheet reads; none without a home.
std::string recordFile() {
  const std::optional<records::Location> location = records::locate();
  return location ? location->file() : std::string();
}

// The record of a child added on this computer; nothing (said on standard
// error) for a name no child here has.
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

int openWindow(char* program) {
  if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    std::cerr << "drimo-worksheet: プリントのウィンドウを開くにはデスクトップ（X11 か "
                 "Wayland）が要りますが、DISPLAY も WAYLAND_DISPLAY もありません。\n"
                 "コマンドで印刷するときは drimo-worksheet --help を見てください。\n";
    return command::NotPrinted;
  }
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  qtui::Application application(qtArgc, qtArgv, qtui::Program::Worksheets);
  // A record that cannot be read is said under the window's buttons.
  return qtui::runTeacherWindow(
      [file = recordFile()](app::SheetOrder& order, const qtui::NotebookOwner& whose) {
        return command::fillMissedSheet(order, {whose.file, whose.pupil, file}, records::now());
      });
}

// New login cards for a class: asks on the terminal before the old cards
// stop working.
int loginCards(char* program, const std::vector<std::string>& args) {
  const auto parsed = command::parseCardsArguments(args);
  if (std::holds_alternative<command::HelpRequest>(parsed)) {
    std::cout << command::cardsHelpText();
    return std::cout.flush() ? command::Printed : command::NotPrinted;
  }
  if (const auto* error = std::get_if<command::UsageError>(&parsed)) {
    std::cerr << "drimo-worksheet: " << error->message << "\n" << command::cardsHelpText();
    return command::BadCommandLine;
  }
  std::function<bool(const std::string&)> ask;
  if (::isatty(STDIN_FILENO))
    ask = [](const std::string& warning) {
      std::cerr << warning << "\nよろしいですか？ [y/N] " << std::flush;
      std::string answer;
      std::getline(std::cin, answer);
      return answer == "y" || answer == "Y" || answer == "yes" || answer == "ｙ";
    };
  qtui::preferOffscreenWithoutDisplay();
  qtui::keepToolkitNoticesQuiet();
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  qtui::Application application(qtArgc, qtArgv, qtui::Program::Worksheets);
  return command::printLoginCards(std::get<command::CardsRequest>(parsed), std::cout, std::cerr,
                                  ask);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return openWindow(argv[0]);
  // A closed pipe or a size limit on standard output is a failed write,
  // told and exit 1.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (std::string_view(argv[1]) == "login-cards")
    return loginCards(argv[0], std::vector<std::string>(argv + 2, argv + argc));

  // A kept sheet's options stand where --saved names it.
  std::string cause;
  const auto args = command::expandSaved(std::vector<std::string>(argv + 1, argv + argc), cause);
  if (!args) {
    std::cerr << "drimo-worksheet: " << cause << "\n";
    return command::BadCommandLine;
  }
  const command::ParsedArguments parsed = command::parseArguments(*args);
  const auto* parsedRequest = std::get_if<command::PrintRequest>(&parsed);
  if (!parsedRequest) return command::answerWithoutPrinting(parsed, std::cout, std::cerr);
  command::PrintRequest request = *parsedRequest;
  if (const auto cause = command::fillMissedSheet(
          request.order, {request.record.file, request.record.pupil, recordFile()},
          records::now())) {
    std::cerr << "drimo-worksheet: 学習のきろくが読めません: " << files::printable(*cause) << "\n";
    return command::NotPrinted;
  }

  qtui::preferOffscreenWithoutDisplay();
  qtui::keepToolkitNoticesQuiet();
  // The command line is ours alone; Qt reads none of it.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  qtui::Application application(qtArgc, qtArgv, qtui::Program::Worksheets);
  return command::printSheet(request, std::cout, std::cerr);
}
