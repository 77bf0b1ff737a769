// A pupil's account holds no secret of its own to log in with by hand: the
// school installs drimo-records setgid to a group of its own (drimo-send)
// and keeps one password file per account in a folder only that group can
// read, named by `group_passwords` in the computer's settings file. Run
// that way, drimo-records reads the password of the account running it
// before it does anything else, and gives the group up for good; only the
// commands that connect as the pupil (`server send`, `server check`) read
// it, and they then take where to connect from the computer's file alone,
// with the server's certificate verified, so the password goes nowhere but
// to the school's server.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/server/Settings.h"

namespace records::server {

// The first step of drimo-records' main. When the program runs with a group
// other than its caller's, the secret the command needs goes into paths (or
// why it could not be read), the PG* variables of the account are dropped,
// and the group is given up. Otherwise nothing changes. False when the group
// could not be given up: the program must then stop.
bool takeSendingSecret(const std::vector<std::string>& args, SettingsPaths& paths,
                       std::string& fault);

}  // namespace records::server
