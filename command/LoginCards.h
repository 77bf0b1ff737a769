// drimo-worksheet login-cards: new login cards for a class (or one pupil) on
// the school's server. The codes are made here, only their hashes go to the
// server (drimo.issue_card, as the teacher's own role); the cards print as
// the sheets do (qt/sheetcommand/LoginCardsPrinting.h). A new card makes the
// old one stop working, so the command says so and asks first. No Qt here.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command/SheetArguments.h"
#include "records/server/Connection.h"
#include "vcl/Paper.h"
#include "worksheet/LoginCardPage.h"

namespace command {

struct CardsRequest {
  std::string className;  // --class
  std::string pupil;      // --pupil: that pupil's card alone
  std::variant<PdfFile, PrinterQueue> destination;
  vcl::Paper paper = vcl::Paper::A4;
  bool confirmed = false;  // --yes: the old cards may stop working
};

// The arguments after "login-cards".
std::variant<CardsRequest, HelpRequest, UsageError> parseCardsArguments(
    const std::vector<std::string>& args);
std::string cardsHelpText();

// What the QR code holds: the school's address with the code in its fragment,
// which a browser never sends to a server. An address's own fragment goes.
std::string cardAddress(const std::string& webAddress, const std::string& code);

// The pupils of the class as the connected role sees them (a teacher: its
// own classes only), by name; only `pupil` when one is named.
std::optional<std::vector<std::string>> cardPupils(records::server::Connection& server,
                                                   const std::string& className,
                                                   const std::string& pupil, std::string& cause);

// New codes for the pupils, each stored on the server as a hash, in the
// transaction the caller opened (BEGIN) and commits once the cards are on
// their way. The cards, with their QR codes, or nothing and why.
std::optional<std::vector<worksheet::LoginCard>> issueCards(records::server::Connection& server,
                                                            const std::string& className,
                                                            const std::vector<std::string>& pupils,
                                                            const std::string& webAddress,
                                                            std::string& cause);

// What the teacher is told before the old cards stop working.
std::string reprintWarning(const std::string& className, const std::string& pupil,
                           std::size_t cards);

// The server of the settings files, connected as the account's own role,
// and the school's address for browsers they name (web_address).
records::server::Connection openCardsServer(std::string& webAddress, std::string& cause);

// The PDF file a request without -o writes, in the current folder.
std::string defaultCardsPdf(const CardsRequest& request);

}  // namespace command
