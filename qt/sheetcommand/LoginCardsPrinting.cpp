/*
 * Issues new login cards on the school server for a class or a single pupil, and delivers them to
 * a PDF file, to standard output or to a printer queue. printLoginCards connects, finds the
 * pupils, asks for confirmation unless the request is already confirmed, opens a transaction and
 * issues the cards. deliverLoginCards then renders them, commits, and writes the file or finishes
 * the print job. The position of COMMIT decides the message: a failure before it reports that the
 * old cards still work, and one after it asks for printing again. Every failure returns
 * NotPrinted, with a line on err.
 */
#include "qt/sheetcommand/LoginCardsPrinting.h"

#include <ostream>

#include "files/Printable.h"
#include "files/WholeFile.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterSystem.h"
#include "qt/sheetcommand/SheetCommand.h"
#include "vcl/Exceptions.h"

namespace command {
namespace {

constexpr const char* Program = "drimo-worksheet login-cards";
constexpr const char* OldCardsKept = "（今までのカードはそのまま使えます）";
// After the commit: the old cards are gone, the new ones not on paper.
constexpr const char* PrintAgain =
    "。コードは新しくなり、今までのカードは使えません。もう一度印刷してください";

// Prefixes the program's name and returns NotPrinted, so callers can return its result directly.
int failed(std::ostream& err, const std::string& why) {
  err << Program << ": " << why << "\n";
  return NotPrinted;
}

// A statement of the transaction, its failure in cause.
bool ran(records::server::Connection& server, const char* sql, std::string& cause) {
  const records::server::Result result = server.run(sql, {}, cause);
  // When the server leaves cause empty, the result's own message fills it.
  if (!result.ok() && cause.empty()) cause = result.message();
  return result.ok();
}

}  // namespace

int deliverLoginCards(const CardsRequest& request, records::server::Connection& server,
                      const std::vector<worksheet::LoginCard>& cards, std::ostream& out,
                      std::ostream& err) {
  std::string cause;
  const auto commit = [&] { return ran(server, "COMMIT", cause); };
  const std::string notStored = "学校のサーバーに書けません: ";

  if (const auto* pdf = std::get_if<PdfFile>(&request.destination)) {
    // An empty path falls back to a name made from the request.
    const std::string target = pdf->path.empty() ? defaultCardsPdf(request) : pdf->path;
    qtui::PdfBook book(request.paper);
    vcl::TPrinter printer;
    printer.SetBackend(&book);
    try {
      worksheet::printLoginCards(printer, cards);
      // The whole PDF is made in memory before COMMIT, so a drawing failure leaves the transaction
      // uncommitted.
      book.finish();
    } catch (const vcl::Exception& e) {
      return failed(err, e.what() + std::string(OldCardsKept));
    }
    if (!commit()) return failed(err, notStored + cause + OldCardsKept);
    // The target "-" sends the PDF bytes to standard output.
    if (target == "-") {
      out << book.document();
    } else {
      const files::WriteResult written =
          files::writeWhole(target, book.document(), {.replaceReadOnly = pdf->replaceReadOnly});
      if (!written)
        return failed(err,
                      files::printable(target) + " に書けません: " + written.cause + PrintAgain);
      // The path written is echoed on out.
      out << files::printable(target) << "\n";
    }
  } else {
    const auto& queue = std::get<PrinterQueue>(request.destination);
    qtui::SystemPrinter system;
    if (!queue.name.empty()) system.useQueue(queue.name);
    system.setPaper(request.paper);
    // The cards go as one job, which can still be dropped until finish is called.
    system.printAsOneJob();
    vcl::TPrinter printer;
    printer.SetBackend(&system);
    try {
      worksheet::printLoginCards(printer, cards);
    } catch (const vcl::Exception& e) {
      // The job is dropped rather than printed, since the new cards were not committed.
      system.drop();
      return failed(err, e.what() + std::string(OldCardsKept));
    }
    if (!commit()) {
      system.drop();
      return failed(err, notStored + cause + OldCardsKept);
    }
    try {
      // Finished only after COMMIT. A failure here comes after the new codes were stored, hence
      // PrintAgain.
      system.finish();
    } catch (const vcl::Exception& e) {
      return failed(err, e.what() + std::string(PrintAgain));
    }
  }
  // A failed flush is reported even after the cards were delivered.
  if (!out.flush()) return failed(err, "標準出力に書けません");
  return Printed;
}

int printLoginCards(const CardsRequest& request, std::ostream& out, std::ostream& err,
                    const std::function<bool(const std::string&)>& confirm) {
  std::string webAddress, cause;
  records::server::Connection server = openCardsServer(webAddress, cause);
  if (!server) return failed(err, "学校のサーバーにつながりません: " + cause);
  const auto pupils = cardPupils(server, request.className, request.pupil, cause);
  if (!pupils) return failed(err, cause);

  const std::string warning = reprintWarning(request.className, request.pupil, pupils->size());
  if (!request.confirmed) {
    // An unconfirmed request with no way to ask is refused, with a hint to pass --yes.
    if (!confirm) return failed(err, warning + "よければ --yes をつけてください。");
    if (!confirm(warning)) return failed(err, std::string("やめました。") + OldCardsKept);
  }

  // One transaction for the whole class: every card new, or none.
  if (!ran(server, "BEGIN", cause)) return failed(err, cause);
  // On failure the transaction is never committed, so the message says the old cards remain.
  const auto cards = issueCards(server, request.className, *pupils, webAddress, cause);
  if (!cards) return failed(err, cause + OldCardsKept);
  return deliverLoginCards(request, server, *cards, out, err);
}

}  // namespace command
