/*
 * Turns a parsed command line into output. printSheet sends the worksheet order to a PDF file or
 * to a system printer queue, whichever alternative the request's destination holds, and
 * answerWithoutPrinting answers help, version and usage errors. Every failure is written to err
 * after the program name, and each path returns Printed, NotPrinted or BadCommandLine. The PDF
 * path renders into the OutputFile's temporary path and commits only after printOrder reports no
 * failure.
 */
#include "command/SheetCommand.h"

#include <ostream>

#include "command/OutputFile.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterSystem.h"

namespace command {
namespace {

constexpr const char* Program = "drimo-worksheet";

int toPdf(const PrintRequest& request, const PdfFile& pdf, std::ostream& out, std::ostream& err) {
  // An empty path falls back to a name made from the order.
  const std::string target = pdf.path.empty() ? defaultPdfName(request.order) : pdf.path;
  std::string cause;
  std::optional<OutputFile> file = OutputFile::create(target, cause);
  if (!file) {
    err << Program << ": cannot write " << target << ": " << cause << "\n";
    return NotPrinted;
  }
  qtui::PdfBook book(file->temporaryPath(), request.order.paper);
  const std::string failure = app::printOrder(request.order, book, [&] { book.finish(); });
  if (!failure.empty()) {
    // A failed print drops the book and never commits the file.
    book.drop();
    err << Program << ": " << failure << "\n";
    return NotPrinted;
  }
  if (!file->commit(cause)) {
    err << Program << ": cannot write " << target << ": " << cause << "\n";
    return NotPrinted;
  }
  // The target path goes to out only once the commit succeeded.
  out << target << "\n";
  return Printed;
}

int toPrinter(const PrintRequest& request, const PrinterQueue& queue, std::ostream& err) {
  qtui::SystemPrinter printer;
  // useQueue is called only for a named queue.
  if (!queue.name.empty()) printer.useQueue(queue.name);
  printer.setPaper(request.order.paper);
  const std::string failure = app::printOrder(request.order, printer);
  if (!failure.empty()) {
    err << Program << ": " << failure << "\n";
    return NotPrinted;
  }
  return Printed;
}

}  // namespace

int printSheet(const PrintRequest& request, std::ostream& out, std::ostream& err) {
  if (const auto* pdf = std::get_if<PdfFile>(&request.destination))
    return toPdf(request, *pdf, out, err);
  // Any destination other than PdfFile is read as a PrinterQueue.
  return toPrinter(request, std::get<PrinterQueue>(request.destination), err);
}

int answerWithoutPrinting(const ParsedArguments& parsed, std::ostream& out, std::ostream& err) {
  if (std::holds_alternative<HelpRequest>(parsed)) {
    out << helpText();
    return Printed;
  }
  if (std::holds_alternative<VersionRequest>(parsed)) {
    out << Program << " " << DRIMO_VERSION << "\n";
    return Printed;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed))
    err << Program << ": " << error->message << "\n" << usageText();
  // Anything that is neither help nor version ends here, with the message and usage printed only
  // for a UsageError.
  return BadCommandLine;
}

}  // namespace command
