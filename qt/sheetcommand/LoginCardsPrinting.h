// drimo-worksheet login-cards as a whole: the server of the settings files,
// the teacher's yes, and the cards to a PDF file or a printer. The new codes
// count only once the cards are made: the transaction that stores their
// hashes commits after the pages are laid out, so a page that cannot be made
// leaves the old cards working.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "command/LoginCards.h"

namespace command {

// confirm is asked with the warning unless --yes was given; without one (not
// a terminal) the command stops and says to add --yes. Exit codes as the
// sheets' (qt/sheetcommand/SheetCommand.h).
int printLoginCards(const CardsRequest& request, std::ostream& out, std::ostream& err,
                    const std::function<bool(const std::string& warning)>& confirm);

// The cards of an open transaction to the request's destination, then
// COMMIT; the old cards keep working when anything fails before the commit.
int deliverLoginCards(const CardsRequest& request, records::server::Connection& server,
                      const std::vector<worksheet::LoginCard>& cards, std::ostream& out,
                      std::ostream& err);

}  // namespace command
