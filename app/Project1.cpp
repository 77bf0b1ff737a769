// Start-up: set up the application, create the main window, run until it is
// closed. Nothing is read at start and nothing is kept at the end.
#include "app/Form1.h"
#include "qt/Application.h"

int main(int argc, char** argv) {
  qtui::Application application(argc, argv);
  app::TForm1 form;
  return application.Run(form);
}
