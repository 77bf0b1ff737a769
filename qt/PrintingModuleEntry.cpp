// The printing module of the pupil's window (drimo-printing.so): the system
// printer and its dialog, with Qt PrintSupport, opened on the first print.
#include "qt/PrinterSystem.h"
#include "qt/PrintingModule.h"

namespace {

class Printing final : public qtui::ModulePrinter {
 public:
  int pageWidth() override { return printer_.pageWidth(); }
  int pageHeight() override { return printer_.pageHeight(); }
  int pixelsPerInchY() override { return printer_.pixelsPerInchY(); }
  void setTitle(const std::string& title) override { printer_.setTitle(title); }
  vcl::TCanvasBackend& beginDoc() override { return printer_.beginDoc(); }
  void endDoc() override { printer_.endDoc(); }
  void abortDoc() override { printer_.abortDoc(); }
  bool runSetupDialog() override { return printer_.runSetupDialog(); }

 private:
  qtui::SystemPrinter printer_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) qtui::ModulePrinter* drimo_printing_module() {
  return new Printing;
}
