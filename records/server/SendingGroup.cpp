// Read before anything else, and the group given up at once: the rest of
// the program runs as the pupil alone.
#include "records/server/SendingGroup.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace records::server {
namespace {

// The commands that connect as the pupil.
bool connects(const std::vector<std::string>& args) {
  return args.size() >= 2 && args[0] == "server" && (args[1] == "send" || args[1] == "check");
}

// What the account brings along must not decide where the password goes.
void dropPostgresVariables() {
  std::vector<std::string> names;
  for (char** variable = environ; *variable; ++variable)
    if (std::strncmp(*variable, "PG", 2) == 0)
      names.emplace_back(*variable, std::strcspn(*variable, "="));
  for (const std::string& name : names) ::unsetenv(name.c_str());
}

// The account's own file of the folder: a plain file of root's, readable
// by the group and nobody else.
// missing: the account has no file there at all.
std::optional<std::string> readGroupPassword(const std::string& folder, gid_t group,
                                             std::string& fault, bool& missing) {
  if (folder[0] != '/') return fault = "group_passwords needs a full path", std::nullopt;
  const passwd* account = ::getpwuid(::getuid());
  if (!account) return fault = "this account has no name to find its password by", std::nullopt;
  const std::string path = folder + "/" + account->pw_name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    missing = errno == ENOENT;
    fault = "password file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string password;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0 ||
      info.st_gid != group || (info.st_mode & (S_IWGRP | S_IXGRP | S_IRWXO)) != 0) {
    fault = "password file " + path +
            " must be a plain file of root's with mode 0640 and the "
            "group drimo-records runs with";
  } else {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
      password.append(buffer, static_cast<std::size_t>(got));
    if (got < 0) fault = "password file " + path + ": " + std::strerror(errno);
  }
  ::close(fd);
  if (!fault.empty()) return std::nullopt;
  password = password.substr(0, password.find('\n'));
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) return fault = "password file " + path + " is empty", std::nullopt;
  return password;
}

}  // namespace

bool takeSendingSecret(const std::vector<std::string>& args, SettingsPaths& paths,
                       std::string& fault) {
  const gid_t real = ::getgid(), group = ::getegid();
  if (real == group) return true;
  if (connects(args)) {
    Settings system;
    std::ifstream file(paths.system, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string ignored;
    // An account without a file there (a teacher's, with a password of its
    // own) holds no secret of the group's, and is left to its own settings.
    if (file && parseSettings(text.str(), paths.system, system, ignored) &&
        !system.groupPasswords.empty()) {
      bool missing = false;
      paths.groupPassword =
          readGroupPassword(system.groupPasswords, group, paths.groupFault, missing);
      paths.fromGroup = !missing;
      if (paths.fromGroup) dropPostgresVariables();
    }
  }
  if (::setresgid(real, real, real) != 0 || ::getegid() != real) {
    fault = std::string("cannot give up the sending group: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace records::server
