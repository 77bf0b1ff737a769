// The teacher's pages: server-rendered HTML (TeacherPages.h), read as the
// teacher's own role. Forms carry a token derived from the session, besides
// the Origin every write must have, and answer with a redirect so a reload
// never sends them again.
#include <openssl/sha.h>

#include "records/Events.h"
#include "records/server/ClassReading.h"
#include "server/Requests.h"
#include "server/Routes.h"
#include "server/SessionToken.h"
#include "server/TeacherPages.h"

namespace server {
namespace {

using httplib::ContentReader;
using httplib::Request;
using httplib::Response;

// The pages' own rules: nothing from elsewhere, no script, no framing.
constexpr const char* PagePolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; form-action 'self'; "
    "frame-ancestors 'none'; base-uri 'none'";

// Every HTML answer goes through here, so login, failure and content pages all get the same
// headers: no-store keeps caches and the back button from keeping a page, and the policy above
// forbids script, framing and outside resources.
void page(Response& response, int status, const std::string& html) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_header("Content-Security-Policy", PagePolicy);
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_content(html, "text/html; charset=utf-8");
}

// A 303 makes the browser follow with a GET to where, so each POST handler below ends here; the
// Location is sent as given, so callers build it from fixed paths and percent-encoded names.
void seeOther(Response& response, const std::string& where) {
  response.status = 303;
  response.set_header("Location", where);
}

// The forms' token: a hash of the session's, so only a page the session was
// shown can post.
std::string formToken(const std::string& sessionHash) {
  // The token depends only on the session hash and a fixed prefix, so every page shown to one
  // session carries the same value, a new login gives a new one, and nothing is stored for it.
  const std::string text = "drimo form " + sessionHash;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  // Only the first 16 of the 32 digest bytes are kept, each as two lowercase hex digits with the
  // high nibble first (0xA7 gives "a7"), so the token is always 32 characters.
  static const char Hex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 16; ++i) {
    token += Hex[digest[i] >> 4];
    token += Hex[digest[i] & 0xF];
  }
  return token;
}

// The teacher's session behind a page, or the login page (and false).
struct Teacher {
  // The session hash, used for readAs calls and for checking form tokens.
  std::string hash;
  TeacherFrame frame;
};
// No cookie counts as a 401 without asking the gateway. Server errors are checked first, so an
// unreachable gateway gives a login page with the gateway's status and a non-zero Retry-After
// instead of a plain login form. Any other failure, or a session whose person is not a teacher,
// gets the empty login form with 200. The response is already written when nullopt comes back, so
// callers just return.
std::optional<Teacher> teacherOf(const Request& request, Response& response, Gateway& gateway) {
  const auto session = sessionHash(request);
  Person person;
  const Outcome outcome = session ? gateway.sessionOf(*session, person) : Outcome{401, ""};
  if (outcome.status >= 500) {
    page(response, outcome.status,
         teacherLoginPage("", "サーバーが答えません。しばらくしてから開きなおしてください。"));
    if (outcome.retryAfter) response.set_header("Retry-After", std::to_string(outcome.retryAfter));
    return std::nullopt;
  }
  if (!outcome.ok() || person.kind != "teacher") {
    page(response, 200, teacherLoginPage("", ""));
    return std::nullopt;
  }
  // The notice starts empty; only the class page fills it.
  return Teacher{*session, {person.role, formToken(*session), {}}};
}

// 401 stays 401, any 5xx passes through, and every other status (a 404, say) becomes 403. The
// message either says the server did not answer or says the teacher may not see the page.
void failed(Response& response, const Teacher& teacher, const Outcome& outcome) {
  page(response,
       outcome.status == 401   ? 401
       : outcome.status >= 500 ? outcome.status
                               : 403,
       failurePage(teacher.frame, "読めませんでした",
                   outcome.status >= 500
                       ? "サーバーが答えません。しばらくしてから開きなおしてください。"
                       : "このページを見る権利がありません。"));
}

// A form's fields, once its origin, size and token are right.
std::optional<std::map<std::string, std::string>> formOf(const Request& request, Response& response,
                                                         const ContentReader& reader,
                                                         const Routes& routes) {
  // The origin is checked before the body is read, so a cross-origin post is refused unread;
  // readBody writes its own error into response when it returns false.
  if (!fromOwnOrigin(request, routes.settings)) {
    replyError(response, 403, "Origin must be " + routes.settings.publicOrigin);
    return std::nullopt;
  }
  std::string body;
  if (!readBody(request, reader, response, body)) return std::nullopt;
  return formFields(body);
}

}  // namespace

// The handlers capture gateway and routes by reference and run after this returns, so the Routes
// object must outlive the server.
void installTeacherRoutes(httplib::Server& http, const Routes& routes) {
  Gateway& gateway = routes.gateway;

  http.Get("/teacher", [&](const Request& request, Response& response) {
    auto teacher = teacherOf(request, response, gateway);
    if (!teacher) return;
    std::vector<std::string> classes;
    // The callback returns whether the read succeeded; classes is filled only then.
    const Outcome outcome = gateway.readAs(
        teacher->hash, "teacher", [&](records::server::Connection& db, std::string& cause) {
          auto read = records::server::readableClasses(db, cause);
          if (read) classes = std::move(*read);
          return read.has_value();
        });
    if (!outcome.ok()) return failed(response, *teacher, outcome);
    page(response, 200, classesPage(teacher->frame, classes));
  });

  http.Get(R"(/teacher/class/([^/]+))", [&](const Request& request, Response& response) {
    auto teacher = teacherOf(request, response, gateway);
    if (!teacher) return;
    const std::string className = request.matches[1];
    const PagePeriod& period = pagePeriod(request.get_param_value("period"));
    const std::string ended = request.get_param_value("ended");
    // The notice is built only from one to five digits, so the redirect's ?ended=3 becomes "3人…",
    // while ?ended=abc or a six-digit value leaves the notice empty.
    if (!ended.empty() && ended.size() < 6 &&
        ended.find_first_not_of("0123456789") == std::string::npos)
      teacher->frame.notice = ended + "人のログインを終わらせました";
    std::optional<records::server::ClassFigures> figures;
    const Outcome outcome = gateway.readAs(
        teacher->hash, "teacher", [&](records::server::Connection& db, std::string& cause) {
          figures =
              records::server::readClass(db, className, *period.period, records::now(), cause);
          return figures.has_value();
        });
    if (!outcome.ok()) return failed(response, *teacher, outcome);
    // figures is dereferenced only after outcome.ok(), which this code takes to mean the callback
    // returned true and set it.
    page(response, 200, classPage(teacher->frame, className, period, *figures));
  });

  http.Get(R"(/teacher/pupil/([^/]+))", [&](const Request& request, Response& response) {
    auto teacher = teacherOf(request, response, gateway);
    if (!teacher) return;
    const std::string pupil = request.matches[1];
    const PagePeriod& period = pagePeriod(request.get_param_value("period"));
    std::optional<records::ProgressFigures> figures;
    const Outcome outcome = gateway.readAs(
        teacher->hash, "teacher", [&](records::server::Connection& db, std::string& cause) {
          figures =
              records::server::readPupilProgress(db, pupil, *period.period, records::now(), cause);
          return figures.has_value();
        });
    if (!outcome.ok()) return failed(response, *teacher, outcome);
    // The "class" query value may be empty; the page uses it only for its link back.
    page(response, 200,
         pupilPage(teacher->frame, request.get_param_value("class"), pupil, period, *figures));
  });

  http.Post("/teacher/login", [&](const Request& request, Response& response,
                                  const ContentReader& reader) {
    // No token is checked at login, since there is no session yet; only the origin and the body
    // are checked.
    const auto form = formOf(request, response, reader, routes);
    if (!form) return;
    // A missing field reads as an empty string and goes to the gateway like any other value.
    const std::string role = form->count("role") ? form->at("role") : "";
    const std::string password = form->count("password") ? form->at("password") : "";
    Person person;
    const Outcome outcome =
        gateway.loginTeacher(role, password, clientAddress(request, routes.settings), person);
    if (!outcome.ok()) {
      // 429 means repeated failures, 403 a name not registered as a teacher, 5xx an unreachable
      // server, and anything else a wrong name or password. The page keeps the gateway's status
      // and refills the role but never the password.
      const char* why =
          outcome.status == 429 ? "失敗が続いたので、しばらく待ってからためしてください。"
          : outcome.status == 403 ? "この名前は先生として登録されていません。"
          : outcome.status >= 500 ? "サーバーが答えません。しばらくしてからためしてください。"
                                  : "名前かパスワードがちがいます。";
      page(response, outcome.status, teacherLoginPage(role, why));
      if (outcome.retryAfter)
        response.set_header("Retry-After", std::to_string(outcome.retryAfter));
      return;
    }
    // On success the cookie carries the new session, and the redirect to /teacher lets teacherOf
    // find it.
    response.set_header("Set-Cookie", sessionCookie(person.token));
    seeOther(response, "/teacher");
  });

  http.Post("/teacher/logout",
            [&](const Request& request, Response& response, const ContentReader& reader) {
              const auto form = formOf(request, response, reader, routes);
              if (!form) return;
              const auto session = sessionHash(request);
              // The server-side session ends only when the token matches, but the cookie is
              // cleared and the redirect sent in every case, so the browser lands on the login
              // form either way.
              if (session && form->count("token") && form->at("token") == formToken(*session))
                gateway.logout(*session);
              response.set_header("Set-Cookie", endedSessionCookie());
              seeOther(response, "/teacher");
            });

  http.Post("/teacher/end-sessions",
            [&](const Request& request, Response& response, const ContentReader& reader) {
              const auto form = formOf(request, response, reader, routes);
              if (!form) return;
              const auto session = sessionHash(request);
              // Unlike logout, a missing or wrong token refuses the whole request with 403 before
              // anything is ended.
              if (!session || !form->count("token") || form->at("token") != formToken(*session))
                return replyError(response, 403, "the form's token does not match the session");
              const std::string className = form->count("class") ? form->at("class") : "";
              const std::string pupil = form->count("pupil") ? form->at("pupil") : "";
              int ended = 0;
              // When a pupil is named, the class goes to the gateway as empty, so only that
              // pupil's sessions end; without a pupil, the whole class's sessions end. The count
              // comes back in ended.
              const Outcome outcome =
                  gateway.endSessions(*session, pupil, pupil.empty() ? className : "", ended);
              if (!outcome.ok()) return replyFailure(response, outcome);
              // The class page turns the count into its notice: ended=12 shows "12人のログインを終わらせました".
              seeOther(response, "/teacher/class/" + percentEncode(className) +
                                     "?ended=" + std::to_string(ended));
            });
}

}  // namespace server
