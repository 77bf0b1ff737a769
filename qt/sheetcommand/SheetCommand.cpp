/*
 * Turns a parsed command line into an exit code: help or version text, a usage error with the
 * usage, or a print order sent to a PDF book or the system printer. Each print path first asks
 * refused whether the order fits the destination's page, then runs app::printOrder with a callback
 * that finishes the output. On failure it drops the output and writes one line to err; on success
 * a PDF is written, and standard output is flushed and checked.
 */
#include "qt/sheetcommand/SheetCommand.h"

#include <ostream>

#include "app/SheetFit.h"
#include "files/Printable.h"
#include "files/WholeFile.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterSystem.h"
#include "vcl/Exceptions.h"

namespace command {
namespace {

constexpr const char* Program = "drimo-worksheet";
// A PDF path of "-" sends the book to out, and no file name is echoed.
constexpr std::string_view StandardOutput = "-";

// Asked of the printer's own page before anything is printed: the exit code
// when the order cannot be printed there, nothing when it can.
std::optional<int> refused(const app::SheetOrder& order, vcl::TPrinterBackend& printer,
                           std::ostream& err) {
  // Nothing to print is no fault of the command line.
  if (const auto empty = app::emptyNotebook(order)) {
    err << Program << ": " << *empty << "\n";
    // An empty notebook is NotPrinted, a page refusal is BadCommandLine because the options do not
    // fit, and an exception while asking is NotPrinted.
    return NotPrinted;
  }
  try {
    const std::optional<std::string> why = app::sheetRefusal(order, printer);
    if (!why) return std::nullopt;
    err << Program << ": " << *why << "\n";
    return BadCommandLine;
  } catch (const vcl::Exception& e) {
    err << Program << ": " << e.what() << "\n";
    return NotPrinted;
  }
}

// What a file that could not be written is told with.
std::string cannotWrite(const std::string& target, const files::WriteResult& written) {
  std::string said =
      std::string(Program) + ": " + files::printable(target) + " に書けません: " + written.cause;
  // The --force hint is added only when the target was read-only.
  if (written.readOnly) said += "（--force で置きかえられます）";
  return said + "\n";
}

// Standard output is written once, and checked: a full disk, a closed pipe.
int finishOutput(std::ostream& out, std::ostream& err) {
  // flush reports any earlier failed write to out as well, so one check here covers every line
  // written before it.
  if (out.flush()) return Printed;
  err << Program << ": 標準出力に書けません\n";
  return NotPrinted;
}

// Writes one finished book; false (and said why) when it cannot.
bool writeBook(const std::string& target, const qtui::PdfBook& book, const PdfFile& pdf,
               std::ostream& out, std::ostream& err) {
  if (target == StandardOutput) {
    out << book.document();
    return true;
  }
  const files::WriteResult written =
      files::writeWhole(target, book.document(), {.replaceReadOnly = pdf.replaceReadOnly});
  if (!written) {
    err << cannotWrite(target, written);
    return false;
  }
  out << files::printable(target) << "\n";
  return true;
}

int toPdf(const PrintRequest& request, const PdfFile& pdf, std::ostream& out, std::ostream& err) {
  const std::string target = pdf.path.empty() ? defaultPdfName(request.order) : pdf.path;
  qtui::PdfBook book(request.order.paper);
  qtui::PdfBook answers(request.order.paper);
  // The answers book is passed to printOrder, and finished in the callback, only when an answers
  // file was asked for.
  qtui::PdfBook* answersBook = request.answersFile ? &answers : nullptr;
  if (const auto code = refused(request.order, book, err)) return *code;
  const std::string failure = app::printOrder(
      request.order, book,
      [&] {
        book.finish();
        if (answersBook) answers.finish();
      },
      answersBook);
  if (!failure.empty()) {
    // Both books are dropped, even an answers book that was never used.
    book.drop();
    answers.drop();
    err << Program << ": " << failure << "\n";
    return NotPrinted;
  }
  if (!writeBook(target, book, pdf, out, err)) return NotPrinted;
  // The sheet file is written before the answers file, so a failing answers file leaves the sheet
  // file in place.
  if (answersBook && !writeBook(*request.answersFile, answers, pdf, out, err)) return NotPrinted;
  return finishOutput(out, err);
}

int toPrinter(const PrintRequest& request, const PrinterQueue& queue, std::ostream& err) {
  qtui::SystemPrinter printer;
  if (!queue.name.empty()) printer.useQueue(queue.name);
  printer.setPaper(request.order.paper);
  if (const auto code = refused(request.order, printer, err)) return *code;
  printer.printAsOneJob();
  const std::string failure = app::printOrder(request.order, printer, [&] { printer.finish(); });
  if (!failure.empty()) {
    printer.drop();
    err << Program << ": " << failure << "\n";
    return NotPrinted;
  }
  return Printed;
}

}  // namespace

int printSheet(const PrintRequest& request, std::ostream& out, std::ostream& err) {
  if (const auto* pdf = std::get_if<PdfFile>(&request.destination))
    return toPdf(request, *pdf, out, err);
  return toPrinter(request, std::get<PrinterQueue>(request.destination), err);
}

int answerWithoutPrinting(const ParsedArguments& parsed, std::ostream& out, std::ostream& err) {
  if (std::holds_alternative<HelpRequest>(parsed)) {
    out << helpText();
    return finishOutput(out, err);
  }
  if (std::holds_alternative<VersionRequest>(parsed)) {
    out << Program << " " << DRIMO_VERSION << "\n";
    return finishOutput(out, err);
  }
  if (const auto* error = std::get_if<UsageError>(&parsed))
    err << Program << ": " << error->message << "\n" << usageText();
  // An alternative that is neither help, version nor a usage error writes nothing and still
  // returns BadCommandLine.
  return BadCommandLine;
}

}  // namespace command
