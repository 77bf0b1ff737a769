// The server's keys in one table: each with what it sets and the values it
// takes.
#include "server/ServerSettings.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "records/server/Connection.h"
#include "records/server/Settings.h"

namespace server {
namespace {

// At most six digits, so std::stoi cannot overflow an int. Leading zeros pass ("08080" is 8080),
// while signs, spaces and an empty value are refused.
std::optional<int> number(const std::string& value, int least, int most) {
  if (value.empty() || value.size() > 6 ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int n = std::stoi(value);
  if (n < least || n > most) return std::nullopt;
  return n;
}

bool address(const std::string& value) {
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, value.c_str(), bytes) == 1 ||
         ::inet_pton(AF_INET6, value.c_str(), bytes) == 1;
}

// "https://host[:port]", nothing after: what a browser sends as Origin.
bool origin(const std::string& value) {
  const auto scheme = value.find("://");
  if (scheme == std::string::npos) return false;
  const std::string name = value.substr(0, scheme), rest = value.substr(scheme + 3);
  return (name == "http" || name == "https") && !rest.empty() &&
         rest.find_first_of("/?#@ ") == std::string::npos;
}

using Set = bool (*)(ServerSettings&, const std::string& value, std::string& fault);

// One row per key. set validates and stores in one step and returns false to refuse the value;
// expected completes the error text.
struct Key {
  const char* name;
  Set set;
  const char* expected;  // said when the value is refused
};

// Shared by the path keys: settingPath decides what is a usable path and says in fault why not.
bool file(std::string& into, const std::string& value, std::string& fault) {
  auto path = records::server::settingPath(value, fault);
  if (path) into = *path;
  return path.has_value();
}

constexpr Key Keys[] = {
    {"listen",
     [](ServerSettings& s, const std::string& v, std::string&) {
       // The comma expression stores the value only after address() accepts it, so a refused value
       // leaves the default in place.
       return address(v) && (s.listen = v, true);
     },
     "an IP address (0.0.0.0 for every one, 127.0.0.1 behind a proxy)"},
    {"port",
     [](ServerSettings& s, const std::string& v, std::string&) {
       const auto n = number(v, 1, 65535);
       return n && (s.port = *n, true);
     },
     "a port number from 1 to 65535"},
    {"public-origin",
     [](ServerSettings& s, const std::string& v, std::string&) {
       return origin(v) && (s.publicOrigin = v, true);
     },
     "the address pupils open, as https://host or https://host:port"},
    {"site",
     [](ServerSettings& s, const std::string& v, std::string& f) { return file(s.site, v, f); },
     "a full path"},
    {"tls-certificate",
     [](ServerSettings& s, const std::string& v, std::string& f) {
       return file(s.tlsCertificate, v, f);
     },
     "a full path"},
    {"tls-key",
     [](ServerSettings& s, const std::string& v, std::string& f) { return file(s.tlsKey, v, f); },
     "a full path"},
    {"behind-proxy",
     [](ServerSettings& s, const std::string& v, std::string&) {
       return address(v) && (s.behindProxy = v, true);
     },
     "the proxy's IP address"},
    {"database",
     [](ServerSettings& s, const std::string& v, std::string& f) {
       // The connection string is parsed while the settings are read, so a bad one is refused with
       // the parser's reason in fault.
       auto parameters = records::server::Connection::parse(v, f);
       return parameters && (s.database = *parameters, true);
     },
     "a libpq connection string"},
    {"password-file",
     [](ServerSettings& s, const std::string& v, std::string& f) {
       return file(s.passwordFile, v, f);
     },
     "a full path"},
    {"threads",
     [](ServerSettings& s, const std::string& v, std::string&) {
       const auto n = number(v, 1, 1024);
       return n && (s.threads = *n, true);
     },
     "a number from 1 to 1024"},
    {"connections",
     [](ServerSettings& s, const std::string& v, std::string&) {
       const auto n = number(v, 1, 256);
       return n && (s.connections = *n, true);
     },
     "a number from 1 to 256"},
};

// Listed in the order of Keys, for the error on an unknown key.
std::string knownKeys() {
  std::string names;
  for (const Key& key : Keys) names += std::string(names.empty() ? "" : ", ") + key.name;
  return names;
}

}  // namespace

std::optional<ServerSettings> parseServerSettings(const std::string& text,
                                                  const std::string& source, std::string& cause) {
  ServerSettings settings;
  // Called for each key and value. An unknown key gets the list of known ones. An empty or refused
  // value gets what the key needs, with the setter's own reason in parentheses when it gave one.
  const auto take = [&](const std::string& name, const std::string& value, std::string& fault) {
    const auto key = std::find_if(std::begin(Keys), std::end(Keys),
                                  [&](const Key& k) { return name == k.name; });
    if (key == std::end(Keys))
      return fault = "unknown setting \"" + name + "\" (known: " + knownKeys() + ")", false;
    std::string why;
    if (value.empty() || !key->set(settings, value, why))
      return fault = name + " needs " + key->expected + (why.empty() ? "" : " (" + why + ")"),
             false;
    return true;
  };
  if (!records::server::readSettingLines(text, source, take, cause)) return std::nullopt;
  // Checked after every line is read, since the two keys may come in any order. Giving only one of
  // them is refused.
  if (settings.tlsCertificate.empty() != settings.tlsKey.empty()) {
    cause = source + ": tls-certificate and tls-key go together";
    return std::nullopt;
  }
  if (settings.publicOrigin.empty()) {
    const bool v6 = settings.listen.find(':') != std::string::npos;
    settings.publicOrigin = std::string(settings.tlsKey.empty() ? "http" : "https") + "://" +
                            (v6 ? "[" + settings.listen + "]" : settings.listen) + ":" +
                            std::to_string(settings.port);
  }
  return settings;
}

std::optional<ServerSettings> loadServerSettings(const std::string& path, std::string& cause) {
  // errno is cleared first so that a failed open which sets no errno reports EIO rather than a
  // stale error.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    cause = path + ": " + std::strerror(errno ? errno : EIO);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseServerSettings(text.str(), path, cause);
}

std::optional<std::map<std::string, std::string>> databaseParameters(const ServerSettings& settings,
                                                                     std::string& cause) {
  auto parameters = settings.database;
  // application_name always replaces any given in the connection string, and a password read from
  // password-file replaces one given there.
  parameters["application_name"] = "drimo-server";
  if (!settings.passwordFile.empty()) {
    auto password = records::server::readPasswordFile(settings.passwordFile, cause);
    if (!password) return std::nullopt;
    parameters["password"] = std::move(*password);
  }
  return parameters;
}

}  // namespace server
