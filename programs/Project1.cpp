// Start-up: set up the application, create the main window, run until it is
// closed. Nothing is read at start and nothing is kept at the end.
#include "app/Form1.h"
#include "qt/Application.h"
#include "qt/PrinterSystem.h"
#include "qt/StartupTrace.h"

int main(int argc, char** argv) {
  qtui::Application application(argc, argv);
  qtui::SystemPrinter printer;  // outlives the form that prints on it
  qtui::startup::Span building(qtui::startup::Phase::Form);
  app::TForm1 form;
  building.end();
  form.Printer.SetBackend(&printer);
  form.PrinterSetupDialog1.OnExecute = [&printer] { return printer.runSetupDialog(); };
  return application.Run(form);
}
