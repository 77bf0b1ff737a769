// The real drimo-server that .ci/server-check starts, reached over HTTP as
// a browser would, and its database through the administrator's
// connection. Without DRIMO_SERVER_URL (and the files of pupils and
// teachers the step writes) every test here is skipped, saying so.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "records/server/BatchJson.h"
#include "records/server/Connection.h"

namespace server::testing {

struct Pupil {
  std::string role, className, code;
};
struct Teacher {
  std::string role, className, password;
};

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"DRIMO_SERVER_URL", "DRIMO_PG", "DRIMO_TEST_PUPILS", "DRIMO_TEST_TEACHERS"})
      if (!std::getenv(name) || !*std::getenv(name))
        GTEST_SKIP() << "no web server to test against: " << name
                     << " is not set (.ci/server-check sets it)";
    url = std::getenv("DRIMO_SERVER_URL");
    // The server answers a body too large before it has all come, and
    // closes: the client's writes after that must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    std::ifstream pupilLines(std::getenv("DRIMO_TEST_PUPILS"));
    for (Pupil p; pupilLines >> p.role >> p.className >> p.code;) pupils.push_back(p);
    std::ifstream teacherLines(std::getenv("DRIMO_TEST_TEACHERS"));
    for (Teacher t; teacherLines >> t.role >> t.className >> t.password;) teachers.push_back(t);
    ASSERT_GE(pupils.size(), 4u);
    ASSERT_GE(teachers.size(), 2u);
    std::string cause;
    auto parameters = records::server::Connection::parse(std::getenv("DRIMO_PG"), cause);
    ASSERT_TRUE(parameters) << cause;
    admin = records::server::Connection::open(*parameters, cause);
    ASSERT_TRUE(admin) << cause;
  }

  httplib::Client client() const {
    httplib::Client c(url);
    c.set_read_timeout(20);
    return c;
  }

  // A POST as the server's own page sends it, with the session's cookie.
  httplib::Result post(const std::string& path, const std::string& body,
                       const std::string& cookie = {}, const std::string& origin = "same",
                       const char* type = "application/json") {
    httplib::Headers headers;
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    if (!origin.empty()) headers.emplace("Origin", origin == "same" ? url : origin);
    return client().Post(path.c_str(), headers, body, type);
  }
  httplib::Result get(const std::string& path, const std::string& cookie = {}) {
    httplib::Headers headers;
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    return client().Get(path.c_str(), headers);
  }

  static int statusOf(const httplib::Result& result) { return result ? result->status : -1; }

  // "drimo_session=…" from a response's Set-Cookie; empty when none.
  static std::string cookieOf(const httplib::Result& result) {
    if (!result) return {};
    const std::string set = result->get_header_value("Set-Cookie");
    return set.substr(0, set.find(';'));
  }

  std::string loginCard(const std::string& code) {
    const auto result = post("/api/login/card", "{\"code\":\"" + code + "\"}");
    EXPECT_TRUE(result && result->status == 200)
        << (result ? result->body : httplib::to_string(result.error()));
    return cookieOf(result);
  }
  std::string loginTeacher(const Teacher& teacher) {
    const auto result =
        post("/api/login/teacher",
             "{\"role\":\"" + teacher.role + "\",\"password\":\"" + teacher.password + "\"}");
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    return cookieOf(result);
  }

  std::int64_t count(const std::string& sql,
                     const std::vector<std::optional<std::string>>& values) {
    std::string cause;
    const records::server::Result result = admin.run(sql, values, cause);
    EXPECT_TRUE(result.ok()) << cause;
    return result.integer(0, 0);
  }
  std::int64_t rowsOf(const std::string& pupil, std::int64_t drill) {
    return count(
        "SELECT (SELECT count(*) FROM drimo.drills WHERE pupil = $1 AND id = $2)"
        " + (SELECT count(*) FROM drimo.problems WHERE pupil = $1 AND drill_id = $2)"
        " + (SELECT count(*) FROM drimo.wrong_digits WHERE pupil = $1 AND drill_id = $2)",
        {pupil, std::to_string(drill)});
  }

  // A finished drill of three problems an hour ago (UTC, so its day is the
  // server's today), one wrong digit; a fresh random id.
  static records::server::BatchRows drill() {
    static std::mt19937_64 random{std::random_device{}()};
    const std::int64_t id = static_cast<std::int64_t>(random() >> 2) + 1;
    const std::int64_t started = (std::time(nullptr) - 3600) * std::int64_t{1000};
    records::server::BatchRows rows;
    rows.drills.push_back({id, "even", 3, started, 0, started + 30000, 0, true, 2, 1, 66, 30});
    for (int place = 1; place <= 3; ++place)
      rows.problems.push_back(
          {id, place, 9 * place, 9, place, 0, started + place * 5000, place != 2, 4000});
    rows.wrongDigits.push_back({id, 2, 1, "quotient", 7, 1500});
    return rows;
  }

  std::string url;
  std::vector<Pupil> pupils;
  std::vector<Teacher> teachers;
  records::server::Connection admin;
};

}  // namespace server::testing
