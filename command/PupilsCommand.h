// drimo-records pupils: the children who share this computer account, each
// with a record of their own and a desktop entry that starts ドリモ on it.
// A name is only a label here: nothing is sent anywhere because of it.
#pragma once

#include <string>

#include "command/RecordsCall.h"

namespace command {

// pupils add NAME | list | remove NAME [--yes], on the family's location.
int runPupils(const Call& call);

// The desktop entry of a child: where it goes, and what it says.
std::string pupilDesktopFile(const records::Location& family, const std::string& name);
std::string pupilDesktopEntry(const std::string& name, const std::string& drimo);

}  // namespace command
