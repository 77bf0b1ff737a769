// What the printing module (Qt PrintSupport and the system printer) hands
// the pupil's window: the system printer behind the printer seam, and its
// setup dialog. Both sides are built from one tree, so the interface is a
// plain C++ class.
#pragma once

#include "vcl/Printers.h"

namespace qtui {

class ModulePrinter : public vcl::TPrinterBackend {
 public:
  // The platform's printer dialog over the active window; true when confirmed.
  virtual bool runSetupDialog() = 0;
};

// The module's file and its entry point, which returns a new system printer
// that the caller owns.
inline constexpr const char* PrintingModuleFile = "drimo-printing.so";
inline constexpr const char* PrintingModuleEntry = "drimo_printing_module";
using PrintingModuleFunction = ModulePrinter* (*)();

}  // namespace qtui
