// The pupils' API: thin handlers that read the request, ask the gateway,
// and answer. Every POST must come from the server's own origin; the
// session is the cookie's.
#include "server/Routes.h"

#include <string>

#include "records/Events.h"
#include "records/server/BatchJson.h"
#include "records/server/ClassReading.h"
#include "server/JsonText.h"
#include "server/Requests.h"
#include "server/SessionToken.h"
#include "server/TeacherPages.h"

namespace server {
namespace {

using httplib::ContentReader;
using httplib::Request;
using httplib::Response;

// Names the pupil whose record the page holds; only /api/batch reads it.
constexpr const char* PupilHeader = "X-Drimo-Pupil";

std::string personJson(const Person& person) {
  std::string json =
      "{\"role\":" + jsonString(person.role) + ",\"kind\":" + jsonString(person.kind);
  // A pupil gets a single class value, while anyone else gets the stored array, or [] when none is
  // stored.
  if (person.kind == "pupil") {
    // The class alone: ["3-2"] → "3-2".
    const std::string& classes = person.classesJson;
    // Dropping the first and last characters of ["3-2"] leaves "3-2" with its quotes, which is a
    // JSON string. "[]" or anything shorter gives null.
    json += ",\"class\":" + (classes.size() > 2 ? classes.substr(1, classes.size() - 2) : "null");
  } else {
    json += ",\"classes\":" + (person.classesJson.empty() ? "[]" : person.classesJson);
  }
  return json + "}";
}

void loggedIn(Response& response, const Person& person) {
  // A login answers with the same person JSON as /api/me, plus the cookie that carries the
  // gateway's new token.
  response.set_header("Set-Cookie", sessionCookie(person.token));
  replyJson(response, personJson(person));
}

// The JSON body of a login form, or the 400 that says why not.
std::optional<std::map<std::string, std::string>> loginFields(const Request& request,
                                                              const ContentReader& reader,
                                                              Response& response) {
  std::string body, cause;
  // When readBody returns false it has already answered with 413, 408 or 400, so this just
  // returns.
  if (!readBody(request, reader, response, body)) return std::nullopt;
  auto fields = readStringObject(body, cause);
  if (!fields) replyError(response, 400, cause);
  return fields;
}

std::string field(const std::map<std::string, std::string>& fields, const char* name) {
  const auto found = fields.find(name);
  // A missing field reads as empty, and the gateway decides whether to refuse it.
  return found == fields.end() ? std::string() : found->second;
}

std::string dayJson(records::Day day) { return jsonString(records::isoDay(day)); }

std::string factJson(const records::FactCount& fact) {
  return "[" + std::to_string(fact.dividend) + "," + std::to_string(fact.divisor) + "," +
         std::to_string(fact.shown) + "," + std::to_string(fact.missed) + "]";
}

// A pupil's figures for the browser's records page: the period, its totals,
// each step's practice, and the facts as [dividend, divisor, shown, missed].
std::string progressJson(const std::string& pupil, const char* period,
                         const records::ProgressFigures& figures) {
  // Days are ISO strings. Each fact is a four-number array, e.g. [12,3,5,1] for 12 ÷ 3 shown 5
  // times and missed once.
  std::string json = "{\"pupil\":" + jsonString(pupil) + ",\"period\":" + jsonString(period) +
                     ",\"first\":" + dayJson(figures.first) + ",\"last\":" + dayJson(figures.last) +
                     ",\"drills\":" + std::to_string(figures.drills) +
                     ",\"problems\":" + std::to_string(figures.problems) +
                     ",\"seconds\":" + std::to_string(figures.seconds) + ",\"practice\":[";
  for (std::size_t i = 0; i < figures.practice.size(); ++i) {
    const records::PracticeStep& step = figures.practice[i];
    json += std::string(i ? "," : "") + "{\"start\":" + dayJson(step.start) +
            ",\"drills\":" + std::to_string(step.drills) +
            ",\"problems\":" + std::to_string(step.problems) +
            ",\"seconds\":" + std::to_string(step.seconds) + "}";
  }
  json += "],\"facts\":[";
  for (std::size_t i = 0; i < figures.facts.size(); ++i)
    json += (i ? "," : "") + factJson(figures.facts[i]);
  json += "],\"most_missed\":[";
  for (std::size_t i = 0; i < figures.mostMissed.size(); ++i)
    json += std::string(i ? "," : "") + "{\"fact\":" + factJson(figures.mostMissed[i].fact) +
            ",\"last_missed\":" + jsonString(figures.mostMissed[i].lastMissed) + "}";
  return json + "]}";
}

// Writes are refused unless they come from the server's own pages.
template <typename Handler>
auto ownOrigin(const Routes& routes, Handler handler) {
  // The wrapper keeps a reference to routes, so the Routes value and everything it refers to must
  // outlive the server. The Origin check runs first, so a refused write never has its body read.
  return
      [&routes, handler](const Request& request, Response& response, const ContentReader& reader) {
        if (!fromOwnOrigin(request, routes.settings)) {
          replyError(response, 403, "Origin must be " + routes.settings.publicOrigin);
          return;
        }
        handler(request, response, reader);
      };
}

}  // namespace

void installRoutes(httplib::Server& http, const Routes& routes) {
  Gateway& gateway = routes.gateway;
  const ServerSettings& settings = routes.settings;

  // Of the login body, only code is used. The client address goes to the gateway with it.
  http.Post("/api/login/card", ownOrigin(routes, [&](const Request& request, Response& response,
                                                     const ContentReader& reader) {
              const auto fields = loginFields(request, reader, response);
              if (!fields) return;
              Person person;
              const Outcome outcome = gateway.loginCard(field(*fields, "code"),
                                                        clientAddress(request, settings), person);
              if (!outcome.ok()) return replyFailure(response, outcome);
              loggedIn(response, person);
            }));

  http.Post("/api/login/teacher", ownOrigin(routes, [&](const Request& request, Response& response,
                                                        const ContentReader& reader) {
              const auto fields = loginFields(request, reader, response);
              if (!fields) return;
              Person person;
              const Outcome outcome =
                  gateway.loginTeacher(field(*fields, "role"), field(*fields, "password"),
                                       clientAddress(request, settings), person);
              if (!outcome.ok()) return replyFailure(response, outcome);
              loggedIn(response, person);
            }));

  // A GET, so there is no body and no Origin check. Without a cookie it answers 401 before the
  // gateway is asked.
  http.Get("/api/me", [&](const Request& request, Response& response) {
    const auto session = sessionHash(request);
    if (!session) return replyError(response, 401, "no session cookie");
    Person person;
    const Outcome outcome = gateway.sessionOf(*session, person);
    if (!outcome.ok()) return replyFailure(response, outcome);
    replyJson(response, personJson(person));
  });

  http.Post("/api/logout", ownOrigin(routes, [&](const Request& request, Response& response,
                                                 const ContentReader& reader) {
              std::string body;
              // The body is read and dropped so that an oversized or slow one is still refused.
              // Without a session cookie, logout still answers 204 and clears the cookie.
              if (!readBody(request, reader, response, body)) return;
              if (const auto session = sessionHash(request)) {
                const Outcome outcome = gateway.logout(*session);
                if (!outcome.ok()) return replyFailure(response, outcome);
              }
              response.status = 204;
              response.set_header("Set-Cookie", endedSessionCookie());
            }));

  http.Post("/api/batch", ownOrigin(routes, [&](const Request& request, Response& response,
                                                const ContentReader& reader) {
              std::string body, cause;
              // The order is: bound the body, find the session, decode, then run the batch's own
              // checks. A malformed batch is therefore refused with 400 or 422 before the gateway
              // is asked.
              if (!readBody(request, reader, response, body)) return;
              const auto session = sessionHash(request);
              if (!session) return replyError(response, 401, "no session cookie");
              const auto rows = records::server::decodeBatch(body, cause);
              if (!rows) return replyError(response, 400, cause);
              if (const auto refused = records::server::checkBatch(*rows))
                return replyError(response, 422, *refused);
              // The pupil whose record the page holds, percent-encoded (a
              // role may be Japanese); pages that do not say are not held to it.
              const std::string expected =
                  httplib::detail::decode_url(request.get_header_value(PupilHeader), false);
              // decode_url with false leaves '+' as '+', and a missing header gives an empty
              // expected. An empty batch never reaches the gateway and answers {"rows":0}.
              const Outcome outcome =
                  rows->count() == 0 ? Outcome{}
                                     : gateway.insertBatch(*session, expected,
                                                           records::server::insertSteps(*rows));
              if (!outcome.ok()) return replyFailure(response, outcome);
              replyJson(response, "{\"rows\":" + std::to_string(rows->count()) + "}");
            }));

  // A pupil's own figures, read as the session's role: the name is the
  // database's to refuse, by its row-level security, not this program's.
  http.Get(R"(/api/pupils/([^/]+)/progress)", [&](const Request& request, Response& response) {
    const auto session = sessionHash(request);
    if (!session) return replyError(response, 401, "no session cookie");
    // The path segment as sent, not decoded; [^/]+ keeps it to one segment.
    const std::string pupil = request.matches[1];
    const PagePeriod& period = pagePeriod(request.get_param_value("period"));
    std::optional<records::ProgressFigures> figures;
    const Outcome outcome =
        gateway.readAs(*session, "", [&](records::server::Connection& db, std::string& cause) {
          figures =
              records::server::readPupilProgress(db, pupil, *period.period, records::now(), cause);
          return figures.has_value();
        });
    if (!outcome.ok()) return replyFailure(response, outcome);
    replyJson(response, progressJson(pupil, period.key, *figures));
  });

  // Registered before the catch-all below, because httplib tries handlers in the order they were
  // added.
  installTeacherRoutes(http, routes);

  // Everything else: the browser build.
  http.Get(R"(/.*)", [&](const Request& request, Response& response) {
    // Whatever the site does not serve becomes the JSON 404, so an unknown GET under /api also
    // answers in the API's shape.
    if (!routes.site.serve(request, response)) replyError(response, 404, "no such page");
  });
}

}  // namespace server
