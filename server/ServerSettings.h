// drimo-server's settings: /etc/drimo/server.conf (or the file --config
// names), `key = value` lines as records.conf has them. The database is one
// libpq connection string, so everything libpq knows (sslmode, service,
// PG* variables, .pgpass) works as it does for psql.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace server {

struct ServerSettings {
  std::string listen = "127.0.0.1";
  int port = 8080;
  std::string publicOrigin;    // https://drimo.school.example; every POST's Origin
  std::string site;            // the browser build's folder; empty: no pages
  std::string tlsCertificate;  // both, or neither (plain HTTP, e.g. behind a proxy)
  std::string tlsKey;
  std::string behindProxy;                      // the proxy's address, trusted for X-Forwarded-For
  std::map<std::string, std::string> database;  // libpq's keywords
  std::string passwordFile;
  int threads = 64;     // connections served at once
  int connections = 8;  // connections to PostgreSQL, shared by the threads
};

constexpr const char* DefaultServerConfig = "/etc/drimo/server.conf";

// Reads the file; nullopt with the file and line in cause when a line is
// not a known key with a valid value, or the settings do not fit together.
std::optional<ServerSettings> loadServerSettings(const std::string& path, std::string& cause);
std::optional<ServerSettings> parseServerSettings(const std::string& text,
                                                  const std::string& source, std::string& cause);

// The connection's keywords with the password read from its file.
std::optional<std::map<std::string, std::string>> databaseParameters(const ServerSettings& settings,
                                                                     std::string& cause);

}  // namespace server
