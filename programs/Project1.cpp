// Start-up: set up the application, create the main window, run until it is
// closed. The learning record listens to the drill and opens its file only
// once the first frame is on screen; then, when settings name a school
// server, the helper that sends to it starts beside the window. With --review the same window reviews
// the facts the notebook has due today; no other option is taken.
#include <cstring>
#include <iostream>
#include <optional>

#include "app/Form1.h"
#include "files/Modules.h"
#include "files/Printable.h"
#include "qt/Application.h"
#include "qt/LoadedPrinter.h"
#include "qt/StartupTrace.h"
#include "records/WindowRecord.h"

namespace {

// The program chosen by the command line, or none (said on standard error).
std::optional<qtui::Program> chosenProgram(int argc, char** argv) {
  if (argc <= 1) return qtui::Program::Drill;
  const bool review = std::strcmp(argv[1], "--review") == 0;
  if (review && argc == 2) return qtui::Program::Review;
  std::cerr << "drimo: unknown option '" << files::printable(argv[review ? 2 : 1])
            << "'; drimo takes no option but --review\n";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<qtui::Program> program = chosenProgram(argc, argv);
  if (!program) return 2;
  // The command line is ours alone; Qt reads none of it.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  qtui::Application application(qtArgc, qtArgv, *program);
  // Printing and the record's file are modules (files/Modules.h), opened
  // at the first print and after the first frame.
  const std::string modules = files::moduleFolder();
  qtui::LoadedPrinter printer(modules);  // outlives the form that prints on it
  const std::optional<records::Location> location = records::locate();
  records::WindowRecord record(location, modules, std::cerr);  // outlives the form it listens to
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
  record.windowClosed();
  return status;
}
