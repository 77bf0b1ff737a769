// The system printer of the pupil's window, from the printing module, which
// is opened on the first print or printer dialog: pupils never print, and
// start-up then loads no printing support at all. A module that cannot be
// opened makes that print fail with the cause, as a missing printer does.
#pragma once

#include <memory>
#include <string>

#include "qt/PrintingModule.h"

namespace qtui {

class LoadedPrinter final : public vcl::TPrinterBackend {
 public:
  // The module is looked for in this folder (files::moduleFolder()).
  explicit LoadedPrinter(std::string moduleFolder);
  ~LoadedPrinter() override;
  LoadedPrinter(const LoadedPrinter&) = delete;
  LoadedPrinter& operator=(const LoadedPrinter&) = delete;

  int pageWidth() override { return printer().pageWidth(); }
  int pageHeight() override { return printer().pageHeight(); }
  int pixelsPerInchY() override { return printer().pixelsPerInchY(); }
  void setTitle(const std::string& title) override { printer().setTitle(title); }
  vcl::TCanvasBackend& beginDoc() override { return printer().beginDoc(); }
  void endDoc() override { printer().endDoc(); }
  // Only a job that began can be dropped, and then the module is there.
  void abortDoc() override {
    if (printer_) printer_->abortDoc();
  }

  // The printer dialog; raises vcl::EPrinter when the module is missing.
  bool runSetupDialog() { return printer().runSetupDialog(); }

 private:
  // The module's printer, opened at the first call; raises vcl::EPrinter
  // when the module cannot be opened.
  ModulePrinter& printer();

  std::string folder_;
  std::unique_ptr<ModulePrinter> printer_;
};

}  // namespace qtui
