/*
 * Opens the printing module at the first call to printer() and keeps the printer it makes, which
 * every later call reuses.
 */
#include "qt/LoadedPrinter.h"

#include "files/Modules.h"
#include "files/Printable.h"

namespace qtui {

LoadedPrinter::LoadedPrinter(std::string moduleFolder) : folder_(std::move(moduleFolder)) {}

LoadedPrinter::~LoadedPrinter() = default;

ModulePrinter& LoadedPrinter::printer() {
  if (printer_) return *printer_;
  std::string cause;
  void* entry = files::moduleEntry(folder_, PrintingModuleFile, PrintingModuleEntry, cause);
  // The error carries the cause, and printer_ stays empty, so the next call tries to open the
  // module again.
  if (!entry)
    throw vcl::EPrinter("印刷の部品を読み込めませんでした。ドリモを入れ直してください。（" +
                        files::printable(cause) + "）");
  printer_.reset(reinterpret_cast<PrintingModuleFunction>(entry)());
  return *printer_;
}

}  // namespace qtui
