// Printing into Qt's print preview: the preview hands over its printer while
// it asks for the pages, and every job becomes the next page it shows, the
// question sheet first and the answer sheet second.
#pragma once

#include "qt/PrinterBackend.h"

namespace qtui {

class PreviewPrinter : public PrinterBackend {
 public:
  // The printer the preview passed with its request for pages.
  explicit PreviewPrinter(QPrinter& previewPrinter) : PrinterBackend(previewPrinter) {
    bindJobsIntoOneDocument();
  }
  // Ends the last page; run before the request returns.
  void finish() { finishDocument(); }

 protected:
  void checkReady() override {}
};

}  // namespace qtui
