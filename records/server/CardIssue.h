// A pupil's login card made anew on the school's server: a new secret whose
// salted hash alone goes to drimo.issue_card, as the connected role (the
// administrator, or a teacher of the pupil's class). The code comes back
// with the card number the server keeps for the pupil, to be printed this
// once; the old card stops working.
#pragma once

#include <optional>
#include <string>

#include "records/server/Connection.h"
#include "records/server/LoginCode.h"

namespace records::server {

// Nothing, with the server's words in cause, when the card was not made.
std::optional<LoginCode> issueCard(Connection& server, const std::string& pupil,
                                   std::string& cause);

}  // namespace records::server
