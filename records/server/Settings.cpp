// The settings files: one table of the keys a file may hold, each with the
// libpq keyword it sets and the values it takes.
#include "records/server/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace records::server {
namespace {

using Check = bool (*)(const std::string& value);

bool anything(const std::string&) { return true; }

// Five digits at most keeps std::stoi within an int, and only ASCII digits get through, so the
// range test sees the whole text. For example, "08080" gives 8080 and passes, "65536" is refused,
// and "+80" and "" are refused before any conversion.
bool portNumber(const std::string& value) {
  if (value.empty() || value.size() > 5) return false;
  if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int port = std::stoi(value);
  return port >= 1 && port <= 65535;
}

// Compared exactly, case included, with libpq's six sslmode words, so "Require" is refused.
bool sslMode(const std::string& value) {
  constexpr const char* Modes[] = {"disable", "allow",     "prefer",
                                   "require", "verify-ca", "verify-full"};
  return std::find(std::begin(Modes), std::end(Modes), value) != std::end(Modes);
}

// The school's page for browsers, as printed on login cards: http(s), no
// spaces, and no fragment of its own (the card's code goes there).
bool webAddress(const std::string& value) {
  const bool scheme = value.rfind("https://", 0) == 0 || value.rfind("http://", 0) == 0;
  return scheme && value.find_first_of(" \t#") == std::string::npos &&
         value.size() > value.find("//") + 2;
}

enum class Target { Connection, ClassName, PasswordFile, GroupPasswords, WebAddress };

// One row of Keys: name is compared with a line's key, target picks the Settings field that takes
// the value, and valid runs on every non-empty value. A null expected makes the refusal say only
// "needs a value".
struct Key {
  const char* name;     // in the file
  Target target;
  const char* keyword;  // libpq's, for Target::Connection
  Check valid;
  const char* expected; // said when the value is refused
  bool path = false;    // a file: ~/ expanded, a relative name refused
};

// Searched linearly by name, so row order does not matter. The three rows with path set have their
// value rewritten to an absolute path before it is stored.
constexpr Key Keys[] = {
    {"host", Target::Connection, "host", anything, nullptr},
    {"port", Target::Connection, "port", portNumber, "a port number from 1 to 65535"},
    {"database", Target::Connection, "dbname", anything, nullptr},
    {"role", Target::Connection, "user", anything, nullptr},
    {"service", Target::Connection, "service", anything, nullptr},
    {"sslmode", Target::Connection, "sslmode", sslMode,
     "disable, allow, prefer, require, verify-ca or verify-full"},
    {"sslrootcert", Target::Connection, "sslrootcert", anything, nullptr, true},
    {"class", Target::ClassName, nullptr, anything, nullptr},
    {"password_file", Target::PasswordFile, nullptr, anything, nullptr, true},
    {"group_passwords", Target::GroupPasswords, nullptr, anything, nullptr, true},
    {"web_address", Target::WebAddress, nullptr, webAddress,
     "the school's address for browsers, https://… without #"},
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Only an absolute value counts. A variable that is unset or holds a relative path such as
// "home/a" is treated as absent, so neither a user file nor a ~ expansion is built from it.
std::optional<std::string> absolute(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// Keeps the permission, setuid, setgid and sticky bits and drops the file type, so a plain file of
// mode 0100640 prints as "0640".
std::string octal(mode_t mode) {
  std::ostringstream text;
  text << '0' << std::oct << (mode & 07777);
  return text.str();
}

}  // namespace

SettingsPaths settingsPaths() {
  // DRIMO_SYSTEM_CONFIG stands in for the system's file where a test or a
  // staged install must not read the real one.
  // Never from the environment when the program runs with a group of its
  // own (SendingGroup.h): secure_getenv gives nothing then.
  const char* system = ::secure_getenv("DRIMO_SYSTEM_CONFIG");
  // An empty DRIMO_SYSTEM_CONFIG counts as unset. XDG_CONFIG_HOME wins over HOME; when neither is
  // absolute, user stays empty and loadSettings skips it.
  SettingsPaths paths{system && *system ? system : "/etc/drimo/records.conf", {}};
  if (auto config = absolute("XDG_CONFIG_HOME"))
    paths.user = *config + "/drimo/records.conf";
  else if (auto home = absolute("HOME"))
    paths.user = *home + "/.config/drimo/records.conf";
  return paths;
}

namespace {

// A value: a word, or text in double quotes (\" and \\ within), which may
// hold spaces and #. Unquoted, # starts a comment only at the start or
// after a space, so a # inside a word is part of it.
std::optional<std::string> valueOf(const std::string& rest, std::string& fault) {
  std::string value;
  std::size_t i = rest.find_first_not_of(" \t");
  // A bare "key =" or a value of blanks gives an empty string here, which parseSettings then
  // refuses as needing a value.
  if (i == std::string::npos) return value;
  if (rest[i] == '"') {
    for (++i; i < rest.size() && rest[i] != '"'; ++i) {
      // A backslash takes the next character as it stands: "a\"b" gives a"b, "c\\d" gives c\d and
      // \n gives a plain n. A backslash in the last place is kept.
      if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
      value += rest[i];
    }
    if (i >= rest.size()) return fault = "a quoted value needs its closing \"", std::nullopt;
    // After the closing quote only blanks or a comment may follow. `"x y" # note` gives x y, while
    // `"x" y` is refused.
    const std::size_t after = rest.find_first_not_of(" \t\r", i + 1);
    if (after != std::string::npos && rest[after] != '#')
      return fault = "only a comment may follow a quoted value", std::nullopt;
    return value;
  }
  for (; i < rest.size(); ++i) {
    // Unquoted, "a#b" keeps its #, but "a #b" stops before it and the trailing space is trimmed,
    // giving "a". "= #x" gives an empty value.
    if (rest[i] == '#' && (value.empty() || value.back() == ' ' || value.back() == '\t')) break;
    value += rest[i];
  }
  return trimmed(value);
}

// A file named in the settings: absolute, or in the account's home as
// ~/…; a relative name would depend on the folder the program was started in.
std::optional<std::string> pathOf(const std::string& value, std::string& fault) {
  // The value must not be empty; parseSettings refuses empty values before it gets here. With
  // HOME=/home/a, "~/ca.pem" becomes "/home/a/ca.pem" because substr(1) keeps the slash. "~user/x"
  // and "ca.pem" are refused.
  if (value[0] == '/') return value;
  if (value.rfind("~/", 0) == 0) {
    if (auto home = absolute("HOME")) return *home + value.substr(1);
    return fault = "~ needs a HOME to stand for", std::nullopt;
  }
  return fault = "needs a full path (/… or ~/…), not " + value, std::nullopt;
}

}  // namespace

bool readSettingLines(const std::string& text, const std::string& source, const SettingTaker& take,
                      std::string& cause) {
  std::istringstream lines(text);
  std::string line;
  // Every line is counted, blank and comment lines too, so a message such as
  // "/etc/drimo/records.conf:4: " matches the line number an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = source + ":" + std::to_string(number) + ": ";
    // A byte-order mark some editors put first.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    // The key ends at the first =, so a value may itself hold = signs. The key's name is checked
    // by take, not here.
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      cause = where + "expected a line `key = value`";
      return false;
    }
    const std::string name = trimmed(line.substr(0, equals));
    std::string fault;
    std::optional<std::string> value = valueOf(line.substr(equals + 1), fault);
    if (!value) {
      cause = where + name + ": " + fault;
      return false;
    }
    if (!take(name, *value, fault)) {
      cause = where + fault;
      return false;
    }
  }
  return true;
}

std::optional<std::string> settingPath(const std::string& value, std::string& fault) {
  return pathOf(value, fault);
}

bool parseSettings(const std::string& text, const std::string& source, Settings& settings,
                   std::string& cause) {
  // The value is taken by copy so that a path can be replaced by its expanded form. Each accepted
  // line overwrites what an earlier line or file set for the same key, which is how the account's
  // file wins.
  const auto take = [&](const std::string& name, std::string value, std::string& fault) {
    const auto key = std::find_if(std::begin(Keys), std::end(Keys),
                                  [&](const Key& k) { return name == k.name; });
    if (key == std::end(Keys)) {
      fault = "unknown setting \"" + name +
              "\" (known: host, port, database, role, service, sslmode, sslrootcert, class, "
              "password_file, group_passwords, web_address)";
      return false;
    }
    // Empty values are refused for every key, even one whose check accepts anything, and this
    // happens before the key's own check runs.
    if (value.empty() || !key->valid(value)) {
      fault = name + " needs " + (key->expected ? key->expected : "a value");
      return false;
    }
    if (key->path) {
      std::optional<std::string> path = pathOf(value, fault);
      if (!path) return fault = name + " " + fault, false;
      value = *path;
    }
    switch (key->target) {
      case Target::Connection:
        settings.connection[key->keyword] = value;
        break;
      case Target::ClassName:
        settings.className = value;
        break;
      case Target::PasswordFile:
        settings.passwordFile = value;
        break;
      case Target::GroupPasswords:
        settings.groupPasswords = value;
        break;
      case Target::WebAddress:
        settings.webAddress = value;
        break;
    }
    return true;
  };
  return readSettingLines(text, source, take, cause);
}

namespace {

// With the sending group's password, the account's file may say who it is
// and its class, nothing of where the password goes.
bool fromGroup(const SettingsPaths& paths, Settings& settings, LoadedSettings& loaded) {
  const std::string system = paths.system;
  const auto connection = [&](const char* keyword) {
    const auto found = settings.connection.find(keyword);
    return found == settings.connection.end() ? std::string() : found->second;
  };
  // These checks run on the merged settings. In this mode their connection keys come from the
  // system file alone, because loadSettings copies only the role and class from the account's
  // file. They run before the password's presence is tested, so a faulty system file is reported
  // first.
  if (connection("host").empty() || connection("sslmode") != "verify-full" ||
      connection("sslrootcert").empty() || !connection("service").empty()) {
    loaded.fault = system +
                   ": with group_passwords, the school's server must be named here by host, "
                   "sslmode = verify-full and sslrootcert (no service), so the password goes "
                   "to it alone";
    return false;
  }
  if (!paths.groupPassword) {
    loaded.fault = paths.groupFault;
    return false;
  }
  // The group's password replaces any password file, so connectionParameters sends this one.
  settings.password = *paths.groupPassword;
  settings.passwordFile.clear();
  return true;
}

}  // namespace

LoadedSettings loadSettings(const SettingsPaths& paths) {
  LoadedSettings loaded;
  Settings settings;
  // The system file is read first, so the account's lines win. A path that does not exist, or
  // whose folder does not exist, is skipped and does not mark the settings as configured.
  for (const std::string& path : {paths.system, paths.user}) {
    if (path.empty()) continue;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) continue;
    loaded.configured = true;
    if (S_ISDIR(info.st_mode)) {
      loaded.fault = path + ": is a folder, not a settings file";
      return loaded;
    }
    // errno is cleared so the message names the open's own failure, or EIO when none is set.
    // Binary mode keeps every byte; trimmed drops any carriage returns later.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      loaded.fault = path + ": " + std::strerror(errno ? errno : EIO);
      return loaded;
    }
    loaded.configured = true;
    std::ostringstream text;
    text << file.rdbuf();
    if (path == paths.system || !paths.fromGroup) {
      if (!parseSettings(text.str(), path, settings, loaded.fault)) return loaded;
      continue;
    }
    // In group mode the account's file is still parsed in full, so an unknown key or a bad value
    // there still fails. Only its role and class are kept.
    Settings account;
    if (!parseSettings(text.str(), path, account, loaded.fault)) return loaded;
    if (const auto role = account.connection.find("user"); role != account.connection.end())
      settings.connection["user"] = role->second;
    if (!account.className.empty()) settings.className = account.className;
  }
  // With fromGroup set, this check runs even when neither file exists, so the missing host is
  // reported. Without it and with no file, both settings and fault stay empty, which tells "not
  // configured" apart from a failure.
  if (paths.fromGroup && !fromGroup(paths, settings, loaded)) return loaded;
  if (loaded.configured) loaded.settings = std::move(settings);
  return loaded;
}

std::optional<std::string> readPasswordFile(const std::string& path, std::string& cause) {
  // Opened first and checked through the descriptor, so the file checked
  // is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  // When the path's last part is a symbolic link, O_NOFOLLOW makes the open fail, so a link is
  // refused with that errno.
  if (fd < 0) {
    cause = "password file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string password;
  // cause is cleared here and set by whichever step below fails, so whether it is empty after
  // close decides the result.
  cause.clear();
  // Any group or other bit refuses the file. Modes 0600 and 0400 pass; 0640 is refused with "mode
  // 0640" in the message.
  if (::fstat(fd, &info) != 0) {
    cause = "password file " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    cause = "password file " + path + " is not a plain file";
  } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    cause = "password file " + path + " can be read by others (mode " + octal(info.st_mode) +
            "); make it readable by its owner only: chmod 600 " + path;
  } else {
    // The file is read in 4096-byte pieces until its end. If a read fails, cause is set and no
    // password is returned.
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
      password.append(buffer, static_cast<std::size_t>(got));
    if (got < 0) cause = "password file " + path + ": " + std::strerror(errno);
  }
  ::close(fd);
  if (!cause.empty()) return std::nullopt;
  // Only the first line is the password, with a trailing \r dropped, so "s3cret\r\nnote" gives
  // "s3cret". An empty file gives an empty password, which is still returned as a value.
  password = password.substr(0, password.find('\n'));
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

std::optional<std::map<std::string, std::string>> connectionParameters(const Settings& settings,
                                                                       std::string& cause) {
  // The parameters are built in a copy of the connection map, and application_name is always set
  // to "drimo".
  std::map<std::string, std::string> parameters = settings.connection;
  parameters["application_name"] = "drimo";
  // A password already read by the helper wins over a password file. With neither, no password
  // keyword is set at all.
  if (!settings.password.empty()) {
    parameters["password"] = settings.password;
  } else if (!settings.passwordFile.empty()) {
    auto password = readPasswordFile(settings.passwordFile, cause);
    if (!password) return std::nullopt;
    parameters["password"] = std::move(*password);
  }
  return parameters;
}

}  // namespace records::server
