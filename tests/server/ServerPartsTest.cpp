// The parts of drimo-server that need no network: its settings, the login
// forms' JSON and the session cookie.
#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "server/Requests.h"
#include "server/ServerSettings.h"
#include "server/SessionToken.h"

namespace server {
namespace {

TEST(ServerSettingsTest, ReadsEveryKeyAndDerivesTheOrigin) {
  std::string cause;
  const auto settings = parseServerSettings(
      "# the school's server\n"
      "listen = 0.0.0.0\nport = 8443\n"
      "tls-certificate = /etc/drimo/cert.pem\ntls-key = /etc/drimo/key.pem\n"
      "database = \"host=db.school port=5433 dbname=drimo user=drimo_web sslmode=verify-full\"\n"
      "password-file = /etc/drimo/web.password\nsite = /usr/share/drimo/web\n"
      "threads = 16\nconnections = 4\n",
      "server.conf", cause);
  ASSERT_TRUE(settings) << cause;
  EXPECT_EQ(settings->publicOrigin, "https://0.0.0.0:8443");
  EXPECT_EQ(settings->database.at("host"), "db.school");
  EXPECT_EQ(settings->database.at("port"), "5433");
  EXPECT_EQ(settings->database.at("sslmode"), "verify-full");
  EXPECT_EQ(settings->threads, 16);
  EXPECT_EQ(settings->connections, 4);
}

// Each text fails on its own; a tls-key with no tls-certificate is refused because the two must
// come together.
TEST(ServerSettingsTest, RefusesWhatCannotWork) {
  const struct {
    const char* text;
    const char* cause;
  } cases[] = {
      {"port = 0\n", "server.conf:1: port needs a port number"},
      {"listen = school.example\n", "listen needs an IP address"},
      {"public-origin = https://drimo.example/path\n", "public-origin needs"},
      {"database = \"host='unclosed\"\n", "database needs a libpq connection string"},
      {"site = web\n", "site needs a full path"},
      {"tls-key = /etc/drimo/key.pem\n", "tls-certificate and tls-key go together"},
      {"threads = 0\n", "threads needs a number from 1"},
      {"prot = 80\n", "server.conf:1: unknown setting \"prot\" (known: listen, port"},
  };
  for (const auto& c : cases) {
    std::string cause;
    EXPECT_FALSE(parseServerSettings(c.text, "server.conf", cause)) << c.text;
    EXPECT_NE(cause.find(c.cause), std::string::npos) << c.text << " → " << cause;
  }
}

// A surrogate pair becomes one character, while a lone or split surrogate is refused, as are
// non-string values, repeated keys, trailing text, bytes that are not UTF-8 and raw control
// characters.
TEST(JsonTextTest, ReadsFlatObjectsOfStringsStrictly) {
  std::string cause;
  const auto fields = readStringObject(
      R"( {"code": "1234-ACDE-FHJK", "name":"\u305f\u308d\ud83d\ude00\n"} )", cause);
  ASSERT_TRUE(fields) << cause;
  EXPECT_EQ(fields->at("code"), "1234-ACDE-FHJK");
  EXPECT_EQ(fields->at("name"), "たろ😀\n");
  for (const char* bad : {"", "[]", "{\"a\":1}", "{\"a\":\"x\",\"a\":\"y\"}", "{\"a\":\"x\"} x",
                          "{\"a\":\"\\ud800\"}", "{\"a\":\"\\ud800 \\udc00\"}", "{\"a\":\"x\"",
                          "{\"a\":\"\xff\"}", "{\"a\":\"tab\there\"}", "{\"a\" \"x\"}"})
    EXPECT_FALSE(readStringObject(bad, cause)) << bad;
  EXPECT_EQ(jsonString("a\"\\\n<\xff"
                       "た"),
            "\"a\\\"\\\\\\u000a\\u003c\xEF\xBF\xBD"
            "た\"");
}

// A token of the wrong length or with a stray character is refused, and so is a cookie whose name
// only ends in drimo_session.
TEST(SessionTokenTest, CookiesCarryOnlyATokenOfTheRightShape) {
  const auto token = newSessionToken();
  ASSERT_TRUE(token);
  EXPECT_EQ(token->size(), 43u);
  EXPECT_NE(*token, *newSessionToken());
  EXPECT_EQ(sessionToken("theme=dark; drimo_session=" + *token + "; x=1"), *token);
  EXPECT_FALSE(sessionToken("drimo_session=" + token->substr(1)));
  EXPECT_FALSE(sessionToken("drimo_session=" + token->substr(1) + "'"));
  EXPECT_FALSE(sessionToken("xdrimo_session=" + *token));
  // The hash comes as bytea text: \x followed by hex digits.
  EXPECT_EQ(tokenHash("abc").substr(0, 10), "\\xba7816bf");
  // + becomes a space, %2F becomes /, and an empty value is kept as an empty string.
  EXPECT_EQ(
      formFields("token=ab%2F+c&class=3-2&pupil="),
      (std::map<std::string, std::string>{{"class", "3-2"}, {"pupil", ""}, {"token", "ab/ c"}}));
}

}  // namespace
}  // namespace server
