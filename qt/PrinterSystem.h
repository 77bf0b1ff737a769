// The system's current printer: the default printer, or the one the teacher
// chose in the printer dialog (which may also be "print to file").
#pragma once

#include <QString>
#include <string>

#include "qt/PrinterBackend.h"

class QWidget;

namespace qtui {

class SystemPrinter : public PrinterBackend {
 public:
  SystemPrinter();

  // The platform's printer dialog on this printer; the printer, paper and
  // settings chosen count from the next layout on. True when confirmed.
  // Without a parent it opens over the active window.
  bool runSetupDialog(QWidget* parent = nullptr);

  // Prints on this queue only: when it is not there, printing fails rather
  // than falling back on the default printer.
  void useQueue(const std::string& name);

  // From here on every job is the next page of one print job, which
  // finish() hands to the printer (drop() cancels it): a class set arrives
  // as one job, its pages in order. Printed to a file, the file chosen.
  void printAsOneJob() {
    oneJob_ = true;
    bindJobsIntoOneDocument();
  }
  void finish() { finishDocument(); }
  void drop() { dropDocument(); }

 protected:
  void checkReady() override;
  void prepareJob() override;

 private:
  std::string queue_;
  QString chosenFile_;  // "print to file": the name chosen in the dialog
  bool oneJob_ = false;
};

}  // namespace qtui
