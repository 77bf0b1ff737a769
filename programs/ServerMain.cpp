// drimo-server: the school's web server. Serves the browser build, the
// pupils' API and the teacher's pages from one settings file; --check tries
// the settings and the database once and says what it would serve.
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "records/server/WebGateway.h"
#include "server/DatabasePool.h"
#include "server/Gateway.h"
#include "server/HttpServer.h"
#include "server/ServerSettings.h"
#include "server/StaticSite.h"

namespace {

// Every message to standard error begins with this name, both from fail and from the start-up
// line.
constexpr const char* Program = "drimo-server";
constexpr const char* Usage =
    "usage: drimo-server [--config FILE] [--check]\n"
    "Serves ドリモ in the school's browsers: the pupils' drill and the teacher's pages,\n"
    "with the records on the school's PostgreSQL.\n"
    "  --config FILE  the settings (default /etc/drimo/server.conf)\n"
    "  --check        connects once, checks the database, says what would be served\n";

// Returns 1, so check and main can end with return fail(...) and exit with status 1 (settings,
// database or listening), apart from 2 for a bad command line and 0 for help.
int fail(const std::string& message) {
  std::cerr << Program << ": " << message << "\n";
  return 1;
}

// What --check says: where it listens, how, what it serves, and whether the
// database is one this server can use with the rights it should have.
int check(const server::ServerSettings& settings, const server::StaticSite& site,
          const std::map<std::string, std::string>& parameters) {
  // Whether tlsKey is set decides HTTPS or plain HTTP; the certificate's path is what is shown.
  std::cout << "listen     " << settings.listen << " port " << settings.port << ", "
            << (settings.tlsKey.empty() ? "plain HTTP" : "HTTPS with " + settings.tlsCertificate)
            << "\n";
  std::cout << "origin     " << settings.publicOrigin << " (every write must come from it)\n";
  if (!settings.behindProxy.empty())
    std::cout << "proxy      " << settings.behindProxy << ", trusted for X-Forwarded-For\n";
  else if (settings.tlsKey.empty() && settings.listen != "127.0.0.1" && settings.listen != "::1")
    std::cout << "warning    no TLS and no proxy: pupils' codes and sessions travel in the clear\n";
  // KiB is rounded down by integer division: 1500 bytes shows as 1 KiB, and anything under 1024 as
  // 0.
  std::cout << "site       "
            << (settings.site.empty()
                    ? std::string("none (the API and the teacher's pages only)")
                    : settings.site + ": " + std::to_string(site.files()) + " files, " +
                          std::to_string(site.bytes() / 1024) + " KiB")
            << "\n";
  std::string cause;
  records::server::Connection db = records::server::Connection::open(parameters, cause);
  if (!db) return fail("cannot reach the database: " + cause);
  std::cout << "database   " << PQhost(db.handle()) << " port " << PQport(db.handle())
            << ", database " << PQdb(db.handle()) << ", role " << PQuser(db.handle())
            << (PQsslInUse(db.handle()) ? ", TLS" : "") << "\n";
  // One row of four columns: the schema version (0 when the drimo.schema_version function does not
  // exist), membership of drimo_gateway, whether the current role is a superuser or bypasses row
  // security, and whether it may SELECT from drimo.drills (false when the table is missing).
  const records::server::Result facts = db.run(
      "SELECT CASE WHEN to_regprocedure('drimo.schema_version()') IS NULL THEN 0"
      "            ELSE drimo.schema_version() END,"
      " pg_has_role('drimo_gateway', 'MEMBER'),"
      " (SELECT rolsuper OR rolbypassrls FROM pg_roles WHERE rolname = current_user),"
      " CASE WHEN to_regclass('drimo.drills') IS NULL THEN false"
      "      ELSE has_table_privilege('drimo.drills', 'SELECT') END",
      {}, cause);
  if (!facts.ok()) return fail("the database did not answer: " + cause);
  // A database without the schema function reads as version 0 here and is told to run the init.
  const auto version = facts.integer(0, 0);
  if (version != records::server::WebSchemaVersion)
    return fail("the database's schema is version " + std::to_string(version) +
                ", this server needs " + std::to_string(records::server::WebSchemaVersion) +
                ": run drimo-records server init --apply");
  // libpq gives booleans as the text "t" or "f".
  if (facts.text(0, 1) != "t")
    return fail(std::string(PQuser(db.handle())) +
                " is not a web role: make one with drimo-records server add-web-role");
  // Either column true means the role reaches the pupils' rows by its own rights rather than only
  // through the gateway role, so it is refused.
  if (facts.text(0, 2) == "t" || facts.text(0, 3) == "t")
    return fail(std::string(PQuser(db.handle())) +
                " has rights of its own on the pupils' rows (a superuser?): give the server a web "
                "role made by drimo-records server add-web-role");
  std::cout << "schema     version " << version
            << "; the role may only act as pupils and teachers\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string config = server::DefaultServerConfig;
  bool checking = false;
  // A later --config overrides an earlier one; a --config with nothing after it falls to the
  // unknown-argument branch and exits 2.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--config" && i + 1 < argc) {
      config = argv[++i];
    } else if (argument == "--check") {
      checking = true;
    } else if (argument == "--help" || argument == "-h") {
      std::cout << Usage;
      return 0;
    } else {
      std::cerr << Program << ": unknown argument " << argument << "\n" << Usage;
      return 2;
    }
  }

  std::string cause;
  const auto settings = server::loadServerSettings(config, cause);
  if (!settings) return fail(cause);
  const auto parameters = server::databaseParameters(*settings, cause);
  if (!parameters) return fail(cause);
  server::StaticSite site;
  // The site is loaded before --check so that the check can count its files; an empty site setting
  // serves the API and the teacher's pages only.
  if (!settings->site.empty() && !site.load(settings->site, cause)) return fail(cause);
  if (checking) return check(*settings, site, *parameters);

  // SIGTERM and SIGINT end the server cleanly: the requests being served
  // finish, then the program exits. Blocked here, so every thread inherits
  // the mask and one thread alone waits for them.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  // Blocked before the pool, the server or the waiter makes any thread, so that only sigwait in
  // the waiter receives them.
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  server::DatabasePool pool(*parameters, settings->connections, server::prepareInserts);
  server::Gateway gateway(pool);
  const server::Routes routes{*settings, gateway, site};
  auto http = server::makeHttpServer(routes, cause);
  if (!http) return fail(cause);
  // Binding apart from listening lets a taken port be told with its errno before the serving line
  // is printed.
  if (!http->bind_to_port(settings->listen, settings->port))
    return fail("cannot listen on " + settings->listen + " port " + std::to_string(settings->port) +
                ": " + std::strerror(errno));
  // Waits for the first SIGTERM or SIGINT, then stops the server, which makes listen_after_bind
  // return.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopping, &signal);
    http->stop();
  });
  std::cerr << Program << ": serving " << settings->publicOrigin << " on " << settings->listen
            << " port " << settings->port << "\n";
  // If listening ends on its own with false, the process sends itself SIGTERM so that the waiter
  // leaves sigwait and the join below can finish.
  const bool listened = http->listen_after_bind();
  if (!listened) {
    ::kill(::getpid(), SIGTERM);  // the waiter ends too
  }
  // Joined before returning, so the server outlives the waiter's call to stop.
  waiter.join();
  return listened ? 0 : fail("the server stopped listening");
}
