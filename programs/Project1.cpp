// Start-up: set up the application, create the main window, run until it is
// closed. The learning record listens to the drill and opens its file only
// once the first frame is on screen; then, when settings name a school
// server, the helper that sends to it starts beside the window. With --review the same window
// reviews the facts the notebook has due today; with --pupil NAME it records into (and reviews) the
// record of a child added on this computer, and sends nothing anywhere. No other option is taken.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/Form1.h"
#include "files/Modules.h"
#include "files/Printable.h"
#include "qt/Application.h"
#include "qt/LoadedPrinter.h"
#include "qt/StartupTrace.h"
#include "records/WindowRecord.h"

namespace {

struct Choice {
  qtui::Program program = qtui::Program::Drill;
  std::optional<std::string> pupil;
};

// The program chosen by the command line, or none (said on standard error).
std::optional<Choice> chosenProgram(int argc, char** argv) {
  Choice choice;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--review") == 0 && choice.program == qtui::Program::Drill) {
      choice.program = qtui::Program::Review;
    } else if (std::strcmp(argv[i], "--pupil") == 0 && !choice.pupil && i + 1 < argc) {
      choice.pupil = argv[++i];
    } else {
      std::cerr << "drimo: unknown option '" << files::printable(argv[i])
                << "'; drimo takes no option but --review and --pupil NAME\n";
      return std::nullopt;
    }
  }
  return choice;
}

// The record to keep: the family's, or that of the child named (who must
// have been added on this computer). Nothing when the child is unknown
// (said on standard error).
std::optional<std::optional<records::Location>> recordPlace(
    const std::optional<std::string>& pupil) {
  std::optional<records::Location> family = records::locate();
  if (!pupil) return family;
  const std::string fault = records::pupilNameFault(*pupil);
  std::optional<records::Location> own =
      family ? records::addedPupil(*family, *pupil) : std::nullopt;
  if (own) return own;
  std::cerr << "drimo: no child named '" << files::printable(*pupil) << "' on this computer ("
            << (fault.empty() ? "add one with: drimo-records pupils add NAME" : fault) << ")\n";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Choice> choice = chosenProgram(argc, argv);
  if (!choice) return 2;
  const std::optional<std::optional<records::Location>> place = recordPlace(choice->pupil);
  if (!place) return 2;
  const qtui::Program* program = &choice->program;
  // The command line is ours alone; Qt reads none of it.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  qtui::Application application(qtArgc, qtArgv, *program);
  // Printing and the record's file are modules (files/Modules.h), opened
  // at the first print and after the first frame.
  const std::string modules = files::moduleFolder();
  qtui::LoadedPrinter printer(modules);  // outlives the form that prints on it
  records::WindowRecord record(*place, modules, std::cerr);  // outlives the form it listens to
  record.sendsToServer = !choice->pupil;  // a child's own record is this computer's alone
  qtui::startup::Span building(qtui::startup::Phase::Form);
  app::TForm1 form;
  building.end();
  form.Printer.SetBackend(&printer);
  form.PrinterSetupDialog1.OnExecute = [&printer] { return printer.runSetupDialog(); };
  form.Events = &record;
  if (*program == qtui::Program::Review) {
    form.SetCaption(qtui::programTitle(*program));
    form.Review = &record;
  }
  const int status = application.Run(form, [&record] { record.start(); });
  // Closed, or ended by SIGTERM: the drill under way is left, and written
  // before the sending helper is told the window has gone.
  record.windowClosed();
  return status;
}
