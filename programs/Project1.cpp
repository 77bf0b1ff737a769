// Start-up: set up the application, create the main window, run until it is
// closed. The learning record listens to the drill and opens its file only
// once the first frame is on screen; then, when settings name a school
// server, the helper that sends to it starts beside the window.
#include <iostream>

#include "app/Form1.h"
#include "qt/Application.h"
#include "qt/PrinterSystem.h"
#include "qt/StartupTrace.h"
#include "records/Recorder.h"
#include "records/server/SendingProcess.h"

int main(int argc, char** argv) {
  qtui::Application application(argc, argv);
  qtui::SystemPrinter printer;  // outlives the form that prints on it
  const auto location = records::locate();
  records::Recorder recorder(location, std::cerr);  // outlives the form it listens to
  std::unique_ptr<records::server::SendingProcess> sending;  // only with a school server's settings
  qtui::startup::Span building(qtui::startup::Phase::Form);
  app::TForm1 form;
  building.end();
  form.Printer.SetBackend(&printer);
  form.PrinterSetupDialog1.OnExecute = [&printer] { return printer.runSetupDialog(); };
  form.Events = &recorder;
  const int status = application.Run(form, [&] {
    sending = records::server::SendingProcess::start(
        recorder, location, records::server::helperBesideProgram(), std::cerr);
    recorder.start();
  });
  recorder.windowClosed();
  return status;
}
