// Where ドリモ finds the school server: /etc/drimo/records.conf for the whole
// computer, then $XDG_CONFIG_HOME/drimo/records.conf (by default
// ~/.config/drimo/records.conf) for the account, whose lines win. Lines are
// `key = value`, the value in double quotes when it holds spaces or ` #`;
// `#` at a line's start or after a space starts a comment. Files are named
// by full paths or ~/…. What a file leaves out, libpq finds by its own
// conventions (PG* variables, a service file, .pgpass).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace records::server {

// The two files, injectable so tests never read the real ones.
struct SettingsPaths {
  std::string system;  // /etc/drimo/records.conf
  std::string user;    // $XDG_CONFIG_HOME/drimo/records.conf; empty when there is no home
  // The account's password read by the setgid helper from the sending
  // group's folder (SendingGroup.h), or why it could not be: where to
  // connect then comes from the system's file only.
  std::optional<std::string> groupPassword = std::nullopt;
  std::string groupFault = {};
  bool fromGroup = false;
};

// From the environment: XDG_CONFIG_HOME, else HOME/.config; the system's
// file is DRIMO_SYSTEM_CONFIG when that is set.
SettingsPaths settingsPaths();

struct Settings {
  // libpq's connection keywords (host, port, dbname, user, sslmode,
  // sslrootcert, service), from the file's own names.
  std::map<std::string, std::string> connection;
  std::string className;     // the pupil's class, as the server knows it ("3-2")
  std::string passwordFile;  // a file holding the password, readable by its owner only
  std::string groupPasswords;  // the sending group's folder of passwords (system file only)
  std::string password;        // read already, by the setgid helper; wins over passwordFile
  std::string webAddress;      // the school's page for browsers, printed on login cards
};

// The lines of a settings file, each `key = value` (the value unquoted)
// given to take, which says why when it refuses one. False with a message
// naming the source and line at the first line refused.
using SettingTaker =
    std::function<bool(const std::string& key, const std::string& value, std::string& fault)>;
bool readSettingLines(const std::string& text, const std::string& source, const SettingTaker& take,
                      std::string& cause);
// A file named in a setting: absolute, or ~/… in the account's home.
std::optional<std::string> settingPath(const std::string& value, std::string& fault);

// Reads one file's text into settings (lines later in the file, and later
// files, win). False with a message naming the file and line on a line
// that is not a known `key = value`.
bool parseSettings(const std::string& text, const std::string& source, Settings& settings,
                   std::string& cause);

struct LoadedSettings {
  bool configured = false;  // at least one of the files exists
  std::optional<Settings> settings;  // empty when a file could not be used: fault says why
  std::string fault;
};

LoadedSettings loadSettings(const SettingsPaths& paths);

// The password of a password file: its first line. Refused, with a message
// saying how to mend it, when the file can be read by others than its owner
// or is not a plain file.
std::optional<std::string> readPasswordFile(const std::string& path, std::string& cause);

// The connection keywords, the password read from its file when one is
// named, for Connection::open.
std::optional<std::map<std::string, std::string>> connectionParameters(const Settings& settings,
                                                                       std::string& cause);

}  // namespace records::server
