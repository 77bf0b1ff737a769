// One row per server subcommand, as drimo-records' own table. Names reach
// the server as parameters only; a password is hashed here, so the clear
// text never leaves this computer.
#include "command/ServerCommand.h"

#include <libpq-fe.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <ostream>

#include "records/Times.h"
#include "records/server/Connection.h"
#include "records/server/LoginCode.h"
#include "records/server/CardIssue.h"
#include "records/server/Outbox.h"
#include "records/server/Sender.h"
#include "records/server/ServerSchema.h"

namespace command {
namespace {

using records::server::Connection;

// How long the helper tries to send once the window has ended (the window
// waits a little longer for it).
constexpr std::chrono::milliseconds LastRound{2000};

// Printed after every command-line complaint by serverUsage, and on its own for --help or -h.
const char* const ServerUsage =
    "usage: drimo-records server COMMAND\n"
    "On the school's server, as its administrator:\n"
    "  drimo-records server init [--apply]        prints the server's SQL; --apply runs it\n"
    "  drimo-records server add-pupil NAME --class CLASS [--password-file FILE]\n"
    "  drimo-records server add-teacher NAME --class CLASS [--password-file FILE]\n"
    "  drimo-records server list                  the classes, their pupils and teachers\n"
    "  drimo-records server move-pupil NAME --class CLASS\n"
    "  drimo-records server remove-pupil NAME     out of the program; the rows stay\n"
    "  drimo-records server set-password NAME --password-file FILE\n"
    "  drimo-records server new-card NAME         a new login card (the old one stops working)\n"
    "  drimo-records server revoke-card NAME      the card stops working, its sessions end\n"
    "  drimo-records server add-web-role NAME --password-file FILE\n"
    "                                             the role drimo-server logs in with\n"
    "On a pupil's computer, with its settings:\n"
    "  drimo-records server check                 connects, says who and how, sends nothing\n"
    "  drimo-records server status                the settings, and what waits to be sent\n"
    "  drimo-records server send [--follow]       sends what waits now (--follow: until\n"
    "                                             standard input closes, as drimo runs it)\n"
    "The administrator's connection comes from PGHOST, PGPORT, PGDATABASE, PGUSER, PGSERVICE\n"
    "and ~/.pgpass, as for psql.\n";

// Every misuse goes through here, so each one ends with the usage text and BadCommandLine rather
// than Failed.
int serverUsage(const Call& call, const std::string& what) {
  call.err << Program << ": " << what << "\n" << ServerUsage;
  return BadCommandLine;
}

// The administrator's connection, by libpq's conventions alone.
std::optional<Connection> administrator(const Call& call, int& status) {
  std::string cause;
  // Empty parameters leave host, database, user and password to libpq's environment variables,
  // service file and .pgpass.
  Connection connection = Connection::open(Connection::Parameters{}, cause);
  if (connection) return connection;
  // The failure's exit status goes back through status; the empty optional alone cannot carry it.
  status = call.fail("cannot reach the server as its administrator: " + cause);
  return std::nullopt;
}

int init(const Call& call) {
  // With no option, init only prints the script and opens no connection.
  if (call.args.size() == 1) {
    call.out << records::server::serverSchemaSql();
    return Done;
  }
  if (call.args.size() != 2 || call.args[1] != "--apply")
    return serverUsage(call, "init takes only --apply");
  int status = Failed;
  auto db = administrator(call, status);
  if (!db) return status;
  // The server's warnings (rows from before a new check that break it) are
  // for the administrator; its notices ("already exists, skipping") are not.
  PQsetNoticeProcessor(
      db->handle(),
      [](void* err, const char* message) {
        // Eight is the length of "WARNING:". Notices and any other messages are dropped, and the
        // error stream arrives as the processor's void argument.
        if (std::strncmp(message, "WARNING:", 8) == 0)
          *static_cast<std::ostream*>(err) << Program << ": " << message;
      },
      &call.err);
  std::string cause;
  // The script that init prints is the one run here.
  if (!db->runScript(records::server::serverSchemaSql(), cause))
    return call.fail("the schema could not be applied: " + cause);
  // PQdb names the database the connection actually reached, which may have come from the
  // environment.
  call.out << "The school server is ready in database " << PQdb(db->handle())
           << ": add pupils and teachers with drimo-records server add-pupil / add-teacher.\n";
  return Done;
}

// NAME, then options that each take a value; false (having said why) on
// anything else.
struct NameAndOptions {
  std::string name;
  // A repeated option keeps its last value.
  std::map<std::string, std::string> options;
};
// Word 0 is the subcommand itself. A known option takes the next word as its value. An unknown
// option, or a known one with nothing after it, is refused. The first other word is the name, and
// a second one is refused. For {"move-pupil","p1","--class","c2"} the result is name p1 with
// --class c2. When something is refused, status holds serverUsage's BadCommandLine.
std::optional<NameAndOptions> nameAndOptions(const Call& call,
                                             std::initializer_list<const char*> known,
                                             int& status) {
  NameAndOptions parsed;
  for (std::size_t i = 1; i < call.args.size(); ++i) {
    const std::string& a = call.args[i];
    const bool option = a.rfind("--", 0) == 0;
    const bool takes =
        std::any_of(known.begin(), known.end(), [&](const char* k) { return a == k; });
    if (option && takes && i + 1 < call.args.size())
      parsed.options[a] = call.args[++i];
    else if (option)
      return status = serverUsage(call, call.args[0] + " does not take " + a), std::nullopt;
    else if (parsed.name.empty())
      parsed.name = a;
    else
      return status = serverUsage(call, call.args[0] + " takes one name"), std::nullopt;
  }
  if (parsed.name.empty())
    return status = serverUsage(call, call.args[0] + " needs a name"), std::nullopt;
  return parsed;
}

// The server's own words for a failed statement: its one line, or why the
// connection failed.
std::string why(const records::server::Result& result, const std::string& cause) {
  // An empty SQLSTATE means the server gave no answer to the statement, so the connection's cause
  // is used instead.
  return result.state().empty() ? cause : result.message();
}

// A password from its file, hashed here (SCRAM-SHA-256, by libpq as the
// server wants it), so the clear text never leaves this computer. The
// statement that sets it is kept out of the server's statement log: the
// log would show the hash, which is as good as the password for an attack
// on it offline.
bool setPassword(Connection& db, const std::string& name, const std::string& password,
                 std::string& fault) {
  std::string cause;
  // Only a superuser may; for another administrator the log stays as it is.
  db.run("SET log_statement = 'none'", {}, cause);
  db.run("SET log_min_duration_statement = -1", {}, cause);
  // With no algorithm given, libpq asks the server for its password_encryption and hashes to
  // match. The returned buffer belongs to libpq and is released through PQfreemem.
  const std::unique_ptr<char, void (*)(void*)> hashed(
      PQencryptPasswordConn(db.handle(), password.c_str(), name.c_str(), nullptr), PQfreemem);
  if (!hashed) return fault = "cannot hash the password: " + db.lastError(), false;
  const records::server::Result set =
      db.run("SELECT drimo.set_password($1, $2)", {name, std::string(hashed.get())}, cause);
  if (!set.ok())
    return fault = "cannot set the password of " + name + ": " + why(set, cause), false;
  return true;
}

std::optional<std::string> passwordFrom(const std::string& file, std::string& fault) {
  auto password = records::server::readPasswordFile(file, fault);
  // An empty file is refused here. A file that cannot be read keeps readPasswordFile's fault.
  if (password && password->empty()) {
    fault = "password file " + file + " is empty";
    return std::nullopt;
  }
  return password;
}

// add-pupil and add-teacher: NAME --class CLASS [--password-file FILE].
int addPerson(const Call& call, const char* function, const char* who) {
  // Starts at BadCommandLine so that a parse failure returns it; administrator overwrites it when
  // the connection fails.
  int status = BadCommandLine;
  const auto parsed = nameAndOptions(call, {"--class", "--password-file"}, status);
  if (!parsed) return status;
  const auto className = parsed->options.find("--class");
  if (className == parsed->options.end()) return serverUsage(call, call.args[0] + " needs --class");
  const std::string& name = parsed->name;
  std::string fault;
  std::optional<std::string> password;
  // The password is read before connecting, so a bad file fails without touching the server.
  if (const auto file = parsed->options.find("--password-file"); file != parsed->options.end())
    if (!(password = passwordFrom(file->second, fault))) return call.fail(fault);
  auto db = administrator(call, status);
  if (!db) return status;
  std::string cause;
  const records::server::Result added =
      db->run(std::string("SELECT ") + function + "($1, $2)", {name, className->second}, cause);
  if (!added.ok())
    return call.fail("cannot add " + std::string(who) + " " + name + ": " + why(added, cause));
  // By this point the person has been added, so a failure to set the password is reported while
  // the added row stays.
  if (password && !setPassword(*db, name, *password, fault)) return call.fail(fault);
  call.out << who << " " << name << " is in class " << className->second
           << (password ? "" : " (no password set)") << "\n";
  return Done;
}

// A new secret for the pupil's card, its hash alone sent to the server; the
// code is printed this once, for the card.
std::optional<std::string> newCardCode(Connection& db, const std::string& pupil,
                                       std::string& fault) {
  std::string cause;
  // The salted hash in a statement log would be a target for guessing the
  // secret offline: kept out of it, as passwords are.
  db.run("SET log_statement = 'none'", {}, cause);
  db.run("SET log_min_duration_statement = -1", {}, cause);
  // Cleared so that a refused SET does not leave its message in front of issueCard's cause.
  cause.clear();
  const auto code = records::server::issueCard(db, pupil, cause);
  if (!code) return fault = "cannot make a card for " + pupil + ": " + cause, std::nullopt;
  // The code is formatted for printing only after issueCard has returned it.
  return records::server::formatCode(*code);
}

int addPupil(const Call& call) {
  // The card follows only a successful add. The command line is then parsed a second time, which
  // passes once addPerson's parse has, and a second administrator connection is opened.
  const int status = addPerson(call, "drimo.add_pupil", "pupil");
  if (status != Done) return status;
  int ignored = Done;
  const auto parsed = nameAndOptions(call, {"--class", "--password-file"}, ignored);
  auto db = administrator(call, ignored);
  // ignored holds the status of whichever step failed.
  if (!parsed || !db) return ignored;
  // A pupil added again (moved to another class) keeps the card it has.
  std::string cause;
  // Counts cards that have not been revoked. If this query fails, the pupil is treated as having
  // no card and gets a new one.
  const records::server::Result has =
      db->run("SELECT count(*) FROM drimo.login_cards WHERE pupil = $1 AND revoked IS NULL",
              {parsed->name}, cause);
  if (has.ok() && has.integer(0, 0) > 0) {
    call.out << "login card unchanged (new-card makes another)\n";
    return Done;
  }
  std::string fault;
  const auto code = newCardCode(*db, parsed->name, fault);
  if (!code) return call.fail(fault);
  call.out << "login card " << *code << " (shown this once: print the card now)\n";
  return Done;
}

int newCard(const Call& call) {
  int status = BadCommandLine;
  const auto parsed = nameAndOptions(call, {}, status);
  if (!parsed) return status;
  auto db = administrator(call, status);
  if (!db) return status;
  std::string fault;
  const auto code = newCardCode(*db, parsed->name, fault);
  if (!code) return call.fail(fault);
  call.out << "login card of " << parsed->name << ": " << *code
           << " (shown this once: print the card now; the old card no longer works)\n";
  return Done;
}

// A subcommand that runs one of the schema's functions on one person, as
// the administrator: `failing` names what could not be done, `said` what
// was.
int onPerson(const Call& call, const char* sql, const char* failing,
             std::string (*said)(const std::string& name)) {
  int status = BadCommandLine;
  const auto parsed = nameAndOptions(call, {}, status);
  if (!parsed) return status;
  auto db = administrator(call, status);
  if (!db) return status;
  std::string cause;
  const records::server::Result done = db->run(sql, {parsed->name}, cause);
  if (!done.ok())
    return call.fail(std::string(failing) + " " + parsed->name + ": " + why(done, cause));
  call.out << said(parsed->name);
  return Done;
}

int revokeCard(const Call& call) {
  return onPerson(call, "SELECT drimo.revoke_card($1)", "cannot revoke the card of",
                  [](const std::string& name) {
                    return "the card of " + name +
                           " no longer works and its sessions have ended; new-card makes another\n";
                  });
}

// The role drimo-server logs in with: a member of drimo_gateway only, its
// password hashed here as set-password does.
int addWebRole(const Call& call) {
  // The same order as set-password: the options, then the password file, then the connection, with
  // the statement log switched off before the hash is sent.
  int status = BadCommandLine;
  const auto parsed = nameAndOptions(call, {"--password-file"}, status);
  if (!parsed) return status;
  const auto file = parsed->options.find("--password-file");
  if (file == parsed->options.end()) return serverUsage(call, "add-web-role needs --password-file");
  std::string fault;
  const auto password = passwordFrom(file->second, fault);
  if (!password) return call.fail(fault);
  auto db = administrator(call, status);
  if (!db) return status;
  std::string cause;
  db->run("SET log_statement = 'none'", {}, cause);
  db->run("SET log_min_duration_statement = -1", {}, cause);
  const std::unique_ptr<char, void (*)(void*)> hashed(
      PQencryptPasswordConn(db->handle(), password->c_str(), parsed->name.c_str(), nullptr),
      PQfreemem);
  if (!hashed) return call.fail("cannot hash the password: " + db->lastError());
  const records::server::Result added = db->run("SELECT drimo.add_web_role($1, $2)",
                                                {parsed->name, std::string(hashed.get())}, cause);
  if (!added.ok())
    return call.fail("cannot make the web role " + parsed->name + ": " + why(added, cause));
  call.out << "web role " << parsed->name
           << " may act as the pupils and teachers, nothing else: name it in server.conf\n";
  return Done;
}
// add-teacher is addPerson alone; no login card is issued.
int addTeacher(const Call& call) { return addPerson(call, "drimo.add_teacher", "teacher"); }

int setPasswordCommand(const Call& call) {
  int status = BadCommandLine;
  const auto parsed = nameAndOptions(call, {"--password-file"}, status);
  if (!parsed) return status;
  const auto file = parsed->options.find("--password-file");
  if (file == parsed->options.end()) return serverUsage(call, "set-password needs --password-file");
  std::string fault;
  const auto password = passwordFrom(file->second, fault);
  if (!password) return call.fail(fault);
  auto db = administrator(call, status);
  if (!db) return status;
  if (!setPassword(*db, parsed->name, *password, fault)) return call.fail(fault);
  call.out << "the password of " << parsed->name << " is set\n";
  return Done;
}

int movePupil(const Call& call) {
  int status = BadCommandLine;
  const auto parsed = nameAndOptions(call, {"--class"}, status);
  if (!parsed) return status;
  const auto className = parsed->options.find("--class");
  if (className == parsed->options.end()) return serverUsage(call, "move-pupil needs --class");
  auto db = administrator(call, status);
  if (!db) return status;
  std::string cause;
  const records::server::Result moved =
      db->run("SELECT drimo.move_pupil($1, $2)", {parsed->name, className->second}, cause);
  if (!moved.ok()) return call.fail("cannot move " + parsed->name + ": " + why(moved, cause));
  call.out << "pupil " << parsed->name << " is in class " << className->second << "\n";
  return Done;
}

int removePupil(const Call& call) {
  return onPerson(call, "SELECT drimo.remove_pupil($1)", "cannot remove",
                  [](const std::string& name) {
                    return name + " is no longer a pupil; the rows it sent stay on the server\n";
                  });
}

// Every class with its pupils and teachers, one class a paragraph.
int list(const Call& call) {
  if (call.args.size() != 1) return serverUsage(call, "list takes no arguments");
  int status = Failed;
  auto db = administrator(call, status);
  if (!db) return status;
  std::string cause;
  // The union adds one row per class with an empty kind, so a class with nobody in it still gets a
  // heading. Within a class, kind descending puts teachers first, then pupils, then the class's
  // own row, and classes and roles sort in byte order.
  const records::server::Result rows = db->run(
      "SELECT class, kind, role FROM ("
      " SELECT p.class, 'pupil' AS kind, p.role::text FROM drimo.pupils p"
      " UNION ALL SELECT t.class, 'teacher', t.role FROM drimo.teachers t"
      " UNION ALL SELECT c.name, '', NULL FROM drimo.classes c) people"
      " ORDER BY class COLLATE \"C\", kind DESC, role COLLATE \"C\"",
      {}, cause);
  if (!rows.ok()) return call.fail("cannot read the classes: " + why(rows, cause));
  std::string current;
  for (int row = 0; row < rows.rows(); ++row) {
    const std::string className = rows.text(row, 0), kind = rows.text(row, 1);
    // A heading starts whenever the class changes and always on the first row; every class after
    // the first is preceded by a blank line.
    if (className != current || row == 0) {
      call.out << (row == 0 ? "" : "\n") << "class " << className << "\n";
      current = className;
    }
    // The class's own row prints nothing under its heading.
    if (!kind.empty()) call.out << "  " << kind << "  " << rows.text(row, 2) << "\n";
  }
  if (rows.rows() == 0)
    call.out << "no classes yet: add pupils and teachers with add-pupil and add-teacher\n";
  return Done;
}

// What a pupil's computer would meet when it sends, without sending: the
// role, its class, TLS, and an insert tried and rolled back.
int check(const Call& call) {
  if (call.args.size() != 1) return serverUsage(call, "check takes no arguments");
  // Two cases are told apart: no server configured at all, and settings that were found but failed
  // with a fault.
  const records::server::LoadedSettings loaded = records::server::loadSettings(call.settings);
  if (!loaded.configured)
    return call.fail("no school server is configured (" + call.settings.system + ", " +
                     call.settings.user + ")");
  if (!loaded.settings) return call.fail(loaded.fault);
  std::string cause;
  const auto parameters = records::server::connectionParameters(*loaded.settings, cause);
  if (!parameters) return call.fail(cause);
  Connection db = Connection::open(*parameters, cause);
  if (!db) return call.fail("cannot reach the server: " + cause);
  call.out << "server     " << PQhost(db.handle()) << " port " << PQport(db.handle())
           << ", database " << PQdb(db.handle()) << "\n";

  // When the settings name no sslmode, libpq's default, prefer, is assumed.
  const std::string sslmode = parameters->count("sslmode") ? parameters->at("sslmode") : "prefer";
  const bool tls = PQsslInUse(db.handle()) != 0;
  // Only verify-ca and verify-full check the server's certificate. Under require or prefer, a
  // working TLS link is still reported as not verified.
  const bool verified = tls && (sslmode == "verify-full" || sslmode == "verify-ca");
  // Protocol is null when TLS is off or libpq gives none; "on" is printed in its place.
  const char* protocol = tls ? PQsslAttribute(db.handle(), "protocol") : nullptr;
  call.out << "tls        "
           << (!tls       ? "none: the rows travel in the clear (sslmode = " + sslmode + ")"
               : verified ? std::string(protocol ? protocol : "on") +
                                ", the server's certificate verified (" + sslmode + ")"
                          : std::string(protocol ? protocol : "on") +
                                ", the server's certificate NOT verified (sslmode = " + sslmode +
                                "; use verify-full)")
           << "\n";

  // The role's classes, as far as it may read them (without the schema's
  // rights it is nobody's here).
  records::server::Result who = db.run(
      "SELECT current_user, CASE WHEN to_regnamespace('drimo') IS NULL THEN false"
      " ELSE has_schema_privilege('drimo', 'USAGE') END",
      {}, cause);
  // The second query reads drimo's tables, so it runs only when the first query shows that the
  // role may use the schema.
  if (who.ok() && who.text(0, 1) == "t")
    who = db.run(
        "SELECT current_user,"
        " pg_has_role('drimo_pupil', 'MEMBER'),"
        " pg_has_role('drimo_teacher', 'MEMBER'),"
        " (SELECT class FROM drimo.pupils WHERE role = current_user),"
        " (SELECT string_agg(class, ', ' ORDER BY class)"
        "    FROM drimo.teachers WHERE role = current_user)",
        {}, cause);
  if (!who.ok()) return call.fail("the server did not say who this is: " + why(who, cause));
  const std::string role = who.text(0, 0);
  const std::string pupilClass = who.text(0, 3),
                    teacherClasses = who.text(0, 4);  // "" without rights
  const bool pupil = who.text(0, 1) == "t" && !pupilClass.empty();
  // A role that is a member of both groups and has a pupil's class counts as a pupil only.
  const bool teacher = who.text(0, 2) == "t" && !teacherClasses.empty() && !pupil;
  call.out << "role       " << role;
  if (pupil)
    call.out << ", a pupil of class " << pupilClass;
  else if (teacher)
    call.out << ", a teacher of " << teacherClasses;
  else
    call.out << ", neither a pupil nor a teacher here";
  call.out << "\n";
  // A class in the settings that differs from the server's is only reported, and the check goes
  // on.
  if (pupil && !loaded.settings->className.empty() && loaded.settings->className != pupilClass)
    call.out << "class      the settings say " << loaded.settings->className << ", the server "
             << pupilClass << ": the server's holds\n";

  // Teachers stop here, and no insert is tried for them.
  if (teacher) {
    call.out << "sending    nothing: a teacher's computer keeps its drills in its own record\n";
    return Done;
  }
  // A drill as the program sends it, inserted and rolled back.
  const bool tried = db.pipeline(
      {{{}, "BEGIN", {}},
       {{},
        "INSERT INTO drimo.drills (id, kind, size, started_ms, started_offset, finished) "
        "VALUES (1, 'even', 10, (extract(epoch FROM now()) * 1000)::bigint, 540, false) "
        "ON CONFLICT DO NOTHING",
        {}},
       {{}, "ROLLBACK", {}}},
      cause);
  if (!tried) {
    // If the pipeline stopped partway, the transaction may still be open, and this ROLLBACK ends
    // it. The check then exits with Failed, not as a misuse.
    db.run("ROLLBACK", {}, cause);
    call.out << "sending    refused: " << cause << "\n";
    return Failed;
  }
  call.out << "sending    a row can be sent (tried, and taken back)\n";
  return Done;
}

int status(const Call& call) {
  if (call.args.size() != 1) return serverUsage(call, "status takes no arguments");
  const records::server::LoadedSettings loaded = records::server::loadSettings(call.settings);
  // Unlike check and send, having no configured server is an ordinary answer here, with exit
  // status Done.
  if (!loaded.configured) {
    call.out << "No school server is configured (" << call.settings.system << ", "
             << call.settings.user << "): nothing is sent.\n";
    return Done;
  }
  if (!loaded.settings) return call.fail(loaded.fault);
  // Every setting but the password, which is only named by its file.
  call.out << "server    ";
  // Every connection keyword in the settings is printed as keyword=value.
  for (const auto& [keyword, value] : loaded.settings->connection) call.out << " " << keyword << "=" << value;
  call.out << "\nclass      "
           << (loaded.settings->className.empty() ? "-" : loaded.settings->className)
           << "\npassword   "
           << (!loaded.settings->groupPasswords.empty()
                   ? "this account's file in " + loaded.settings->groupPasswords +
                         ", read by drimo-records' group alone"
               : loaded.settings->passwordFile.empty()
                   ? std::string("(libpq's own: .pgpass or none)")
                   : "in " + loaded.settings->passwordFile)
           << "\n";
  std::string cause;
  auto outbox = records::server::Outbox::open(call.location.file(), cause);
  if (!outbox) {
    // An outbox that does not open but gives no cause is reported as nothing waiting; only a
    // failure with a cause is an error.
    if (!cause.empty()) return call.fail(call.location.file() + ": " + cause);
    call.out << "waiting    nothing\n";
    return Done;
  }
  const auto state = outbox->state(cause);
  if (!state) return call.fail(call.location.file() + ": " + cause);
  // Milliseconds become ISO time at a zero offset, and a missing time becomes "never".
  const auto when = [](const std::optional<std::int64_t>& ms) {
    return ms ? records::isoTime(records::Moment{*ms, 0}) : std::string("never");
  };
  call.out << "waiting    " << state->waiting << " drills and problems\n"
           << "last sent  " << when(state->lastSentMs) << " (" << state->sentRows << " rows in all)\n"
           << "last fault " << when(state->lastFaultMs)
           << (state->lastFault.empty() ? "" : ": " + state->lastFault) << "\n";
  return Done;
}

int send(const Call& call) {
  // --follow is accepted only as the single word after send.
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
    // pipe closes, then a last try at what the window wrote as it ended.
    // The window's end is the signal to end: a SIGTERM of the session's
    // end reaches the window too, which then closes the pipe.
    std::signal(SIGTERM, SIG_IGN);
    sender.start();
    // Reads and drops everything, blocking until standard input reaches end of file.
    call.in.ignore(std::numeric_limits<std::streamsize>::max());
    // One last round, bounded by LastRound, for what the window wrote as it ended.
    sender.finish(LastRound);
    return Done;
  }
  std::int64_t rows = 0;
  // Without --follow, rounds run until one reports that nothing more waits. rows counts across all
  // rounds, so a failure says how many got through.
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

// runServer matches the first word against these names in order. Each handler gets the whole call,
// with args[0] still the subcommand.
constexpr ServerSubcommand ServerSubcommands[] = {
    {"init", init},
    {"add-pupil", addPupil},
    {"add-teacher", addTeacher},
    {"list", list},
    {"move-pupil", movePupil},
    {"remove-pupil", removePupil},
    {"set-password", setPasswordCommand},
    {"new-card", newCard},
    {"revoke-card", revokeCard},
    {"add-web-role", addWebRole},
    {"check", check},
    {"status", status},
    {"send", send},
};

}  // namespace

int runServer(const Call& call) {
  if (call.args.empty()) return serverUsage(call, "server needs a command");
  const auto help = [](const std::string& a) { return a == "--help" || a == "-h"; };
  // --help or -h anywhere in the arguments, even after a subcommand, prints the usage and wins
  // over everything else.
  if (std::any_of(call.args.begin(), call.args.end(), help)) {
    call.out << ServerUsage;
    return Done;
  }
  for (const ServerSubcommand& s : ServerSubcommands)
    if (call.args[0] == s.name) return s.run(call);
  return serverUsage(call, "unknown server command " + call.args[0]);
}

}  // namespace command
