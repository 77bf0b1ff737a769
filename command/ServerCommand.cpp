// One row per server subcommand, as drimo-records' own table. Names reach
// the server as parameters only; a password is hashed here, so the clear
// text never leaves this computer.
#include "command/ServerCommand.h"

#include <libpq-fe.h>

#include <limits>
#include <memory>

#include "records/Times.h"
#include "records/server/Connection.h"
#include "records/server/Outbox.h"
#include "records/server/Sender.h"
#include "records/server/ServerSchema.h"

namespace command {
namespace {

using records::server::Connection;

const char* const ServerUsage =
    "usage: drimo-records server COMMAND\n"
    "  drimo-records server init [--apply]        prints the server's SQL; --apply runs it\n"
    "  drimo-records server add-pupil NAME --class CLASS [--password-file FILE]\n"
    "  drimo-records server add-teacher NAME --class CLASS [--password-file FILE]\n"
    "  drimo-records server status                the settings, and what waits to be sent\n"
    "  drimo-records server send [--follow]       sends what waits now (--follow: until\n"
    "                                             standard input closes, as drimo runs it)\n"
    "The administrator's connection comes from PGHOST, PGPORT, PGDATABASE, PGUSER, PGSERVICE\n"
    "and ~/.pgpass, as for psql.\n";

int serverUsage(const Call& call, const std::string& what) {
  call.err << Program << ": " << what << "\n" << ServerUsage;
  return BadCommandLine;
}

// The administrator's connection, by libpq's conventions alone.
std::optional<Connection> administrator(const Call& call, int& status) {
  std::string cause;
  Connection connection = Connection::open(Connection::Parameters{}, cause);
  if (connection) return connection;
  status = call.fail("cannot reach the server as its administrator: " + cause);
  return std::nullopt;
}

int init(const Call& call) {
  if (call.args.size() == 1) {
    call.out << records::server::serverSchemaSql();
    return Done;
  }
  if (call.args.size() != 2 || call.args[1] != "--apply")
    return serverUsage(call, "init takes only --apply");
  int status = Failed;
  auto db = administrator(call, status);
  if (!db) return status;
  std::string cause;
  if (!db->runScript(records::server::serverSchemaSql(), cause))
    return call.fail("the schema could not be applied: " + cause);
  call.out << "The school server is ready in database " << PQdb(db->handle())
           << ": add pupils and teachers with drimo-records server add-pupil / add-teacher.\n";
  return Done;
}

// add-pupil and add-teacher: NAME --class CLASS [--password-file FILE].
int addPerson(const Call& call, const char* function, const char* who) {
  std::string name, className, passwordFile;
  for (std::size_t i = 1; i < call.args.size(); ++i) {
    const std::string& a = call.args[i];
    const bool hasValue = i + 1 < call.args.size();
    if (a == "--class" && hasValue)
      className = call.args[++i];
    else if (a == "--password-file" && hasValue)
      passwordFile = call.args[++i];
    else if (a.rfind("--", 0) == 0)
      return serverUsage(call, call.args[0] + " does not take " + a);
    else if (name.empty())
      name = a;
    else
      return serverUsage(call, call.args[0] + " takes one name");
  }
  if (name.empty() || className.empty())
    return serverUsage(call, call.args[0] + " needs a name and --class");
  std::string cause, password;
  if (!passwordFile.empty()) {
    auto read = records::server::readPasswordFile(passwordFile, cause);
    if (!read) return call.fail(cause);
    password = std::move(*read);
    if (password.empty()) return call.fail("password file " + passwordFile + " is empty");
  }
  int status = Failed;
  auto db = administrator(call, status);
  if (!db) return status;
  const std::string statement = std::string("SELECT ") + function + "($1, $2)";
  if (!db->run(statement, {name, className}, cause).ok())
    return call.fail("cannot add " + std::string(who) + " " + name + ": " + cause);
  if (!password.empty()) {
    // Hashed by libpq as the server wants it (SCRAM-SHA-256).
    const std::unique_ptr<char, void (*)(void*)> hashed(
        PQencryptPasswordConn(db->handle(), password.c_str(), name.c_str(), nullptr), PQfreemem);
    if (!hashed) return call.fail("cannot hash the password: " + db->lastError());
    if (!db->run("SELECT drimo.set_password($1, $2)", {name, std::string(hashed.get())}, cause)
             .ok())
      return call.fail("cannot set the password of " + name + ": " + cause);
  }
  call.out << who << " " << name << " is in class " << className
           << (password.empty() ? " (no password set)" : "") << "\n";
  return Done;
}

int addPupil(const Call& call) { return addPerson(call, "drimo.add_pupil", "pupil"); }
int addTeacher(const Call& call) { return addPerson(call, "drimo.add_teacher", "teacher"); }

int status(const Call& call) {
  if (call.args.size() != 1) return serverUsage(call, "status takes no arguments");
  const records::server::LoadedSettings loaded = records::server::loadSettings(call.settings);
  if (!loaded.configured) {
    call.out << "No school server is configured (" << call.settings.system << ", "
             << call.settings.user << "): nothing is sent.\n";
    return Done;
  }
  if (!loaded.settings) return call.fail(loaded.fault);
  // Every setting but the password, which is only named by its file.
  call.out << "server    ";
  for (const auto& [keyword, value] : loaded.settings->connection)
    call.out << " " << keyword << "=" << value;
  call.out << "\nclass      "
           << (loaded.settings->className.empty() ? "-" : loaded.settings->className)
           << "\npassword   "
           << (loaded.settings->passwordFile.empty() ? "(libpq's own: .pgpass or none)"
                                                     : "in " + loaded.settings->passwordFile)
           << "\n";
  std::string cause;
  auto outbox = records::server::Outbox::open(call.location.file(), cause);
  if (!outbox) {
    if (!cause.empty()) return call.fail(call.location.file() + ": " + cause);
    call.out << "waiting    nothing\n";
    return Done;
  }
  const auto state = outbox->state(cause);
  if (!state) return call.fail(call.location.file() + ": " + cause);
  const auto when = [](const std::optional<std::int64_t>& ms) {
    return ms ? records::isoTime(records::Moment{*ms, 0}) : std::string("never");
  };
  call.out << "waiting    " << state->waiting << " drills and problems\n"
           << "last sent  " << when(state->lastSentMs) << " (" << state->sentRows
           << " rows in all)\n"
           << "last fault " << when(state->lastFaultMs)
           << (state->lastFault.empty() ? "" : ": " + state->lastFault) << "\n";
  return Done;
}

int send(const Call& call) {
  const bool follow = call.args.size() == 2 && call.args[1] == "--follow";
  if (call.args.size() != 1 && !follow) return serverUsage(call, "send takes only --follow");
  const records::server::LoadedSettings loaded = records::server::loadSettings(call.settings);
  if (!loaded.configured)
    return call.fail("no school server is configured (" + call.settings.system + ", " +
                     call.settings.user + ")");
  if (!loaded.settings) return call.fail(loaded.fault);
  records::server::Sender sender(call.location.file(), call.location, *loaded.settings, call.err);
  if (follow) {
    // Beside the window: rounds on the sender's thread until the window's
    // pipe closes.
    sender.start();
    call.in.ignore(std::numeric_limits<std::streamsize>::max());
    sender.stop();
    return Done;
  }
  std::int64_t rows = 0;
  for (;;) {
    const records::server::Sender::Round round = sender.sendRound();
    rows += round.rows;
    if (!round.ok)
      return call.fail("sending stopped after " + std::to_string(rows) + " rows: " + round.fault +
                       "; the rest waits for the next send");
    if (!round.more) break;
  }
  call.out << rows << " rows sent\n";
  return Done;
}

struct ServerSubcommand {
  const char* name;
  int (*run)(const Call&);
};

constexpr ServerSubcommand ServerSubcommands[] = {
    {"init", init},     {"add-pupil", addPupil}, {"add-teacher", addTeacher},
    {"status", status}, {"send", send},
};

}  // namespace

int runServer(const Call& call) {
  if (call.args.empty()) return serverUsage(call, "server needs a command");
  if (call.args[0] == "--help" || call.args[0] == "-h") {
    call.out << ServerUsage;
    return Done;
  }
  for (const ServerSubcommand& s : ServerSubcommands)
    if (call.args[0] == s.name) return s.run(call);
  return serverUsage(call, "unknown server command " + call.args[0]);
}

}  // namespace command
