// drimo-server as the pupils' browsers and the teacher meet it: logins,
// the batches of the outbox, the rights of a session, and clients that
// misbehave. Against the real server and database (.ci/server-check).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "WebServerFixture.h"

namespace server::testing {
namespace {

using records::server::encodeBatch;

// The code as a Japanese input method gives it: full-width letters and
// digits, a long dash between.
std::string fullWidth(const std::string& code) {
  std::string out;
  for (char c : code) {
    if (c == '-') {
      out += "ー";
      continue;
    }
    // Each character maps to 0xFF00 + c − 0x20, written as three UTF-8 bytes. For example, 'A'
    // (0x41) becomes 0xFF21, giving 0xE0|0xF, 0x80|0x3C and 0x80|0x21, that is EF BC A1.
    const unsigned point = 0xFF00 + static_cast<unsigned char>(c) - 0x20;
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

// Lowercases the code and puts a space in place of the character at index 4. So "1234-ACDE-FHJK"
// is typed as "1234 acde-fhjk".
std::string lowerSpaced(std::string code) {
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code.substr(0, 4) + " " + code.substr(5);
}

// A socket to the server, for what no HTTP client would send.
class RawClient {
 public:
  explicit RawClient(const std::string& url) {
    const auto colon = url.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(colon + 1))));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // A failed connect leaves connected_ false; tests assert on it before sending.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(); }
  bool connected() const { return connected_; }
  // The write result is discarded. Once the server has answered and closed, writes fail rather
  // than signal, since the fixture ignores SIGPIPE, and the test goes on to read the answer.
  void send(const std::string& text) { (void)!::write(fd_, text.data(), text.size()); }
  void close() {
    // Resetting fd_ to -1 lets the destructor call close again without closing a descriptor twice.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // What the server says until it closes the connection.
  std::string answer() {
    // The ten-second receive timeout makes read fail rather than block forever if the server never
    // closes.
    timeval timeout{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string text;
    char buffer[4096];
    // Stops on end of stream (0) or on an error or timeout (-1), returning whatever arrived
    // before.
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }
  // Seconds until the server closed the connection (reading whatever it
  // said first), or -1 when it kept it open beyond limit.
  double secondsUntilClosed(int limit) {
    const auto start = std::chrono::steady_clock::now();
    // The receive timeout equals the limit. For limit 15, a close after 4.2 s returns 4.2, while a
    // read that times out after 15 s returns -1.
    timeval timeout{limit, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[4096];
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds >= limit ? -1 : seconds;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

TEST_F(WebServerTest, CardsTypedAnyWayAndTeachersLogIn) {
  const Pupil& pupil = pupils[0];
  // Three spellings of one card: as issued, lower-case with a space, and full-width as an input
  // method gives it. Each must log in as the same pupil.
  for (const std::string& typed : {pupil.code, lowerSpaced(pupil.code), fullWidth(pupil.code)}) {
    const auto result = post("/api/login/card", "{\"code\":\"" + typed + "\"}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << typed << ": " << result->body;
    EXPECT_EQ(result->body, "{\"role\":\"" + pupil.role + "\",\"kind\":\"pupil\",\"class\":\"" +
                                pupil.className + "\"}");
    const std::string set = result->get_header_value("Set-Cookie");
    // Each attribute is looked for as a substring of the one Set-Cookie value.
    for (const char* attribute : {"HttpOnly", "Secure", "SameSite=Strict", "Path=/"})
      EXPECT_NE(set.find(attribute), std::string::npos) << set;
    const auto me = get("/api/me", cookieOf(result));
    ASSERT_TRUE(me);
    // /api/me with the new cookie must answer the very body the login returned.
    EXPECT_EQ(me->body, result->body);
  }
  const Teacher& teacher = teachers[0];
  const auto me = get("/api/me", loginTeacher(teacher));
  ASSERT_TRUE(me);
  // The expected list holds only this teacher's one class.
  EXPECT_EQ(me->body, "{\"role\":\"" + teacher.role + "\",\"kind\":\"teacher\",\"classes\":[\"" +
                          teacher.className + "\"]}");
}

TEST_F(WebServerTest, RefusedLogins) {
  // The part from index 4 on, separator included. Joined to pupil 0's first four characters, it
  // makes a well-formed code with the wrong secret, so the answer is 401 rather than 400.
  const std::string secretOfAnother = pupils[1].code.substr(4);
  const struct {
    const char* what;
    std::string path, body, origin;
    int status;
  } cases[] = {
      {"a secret of another card", "/api/login/card",
       "{\"code\":\"" + pupils[0].code.substr(0, 4) + secretOfAnother + "\"}", "same", 401},
      {"no Origin", "/api/login/card", "{\"code\":\"" + pupils[0].code + "\"}", "", 403},
      {"another site's page", "/api/login/card", "{\"code\":\"" + pupils[0].code + "\"}",
       "https://evil.example", 403},
      {"not JSON", "/api/login/card", "code=" + pupils[0].code, "same", 400},
      {"a number for the code", "/api/login/card", "{\"code\":1234}", "same", 400},
      {"a wrong password", "/api/login/teacher",
       "{\"role\":\"" + teachers[0].role + "\",\"password\":\"not-it\"}", "same", 401},
      {"a pupil as a teacher", "/api/login/teacher",
       "{\"role\":\"" + pupils[0].role + "\",\"password\":\"" + teachers[0].password + "\"}",
       "same", 401},
      {"a teacher's password for another", "/api/login/teacher",
       "{\"role\":\"" + teachers[1].role + "\",\"password\":\"" + teachers[0].password + "\"}",
       "same", 401},
  };
  // An empty origin makes post send no Origin header. Every refusal must set no cookie and carry a
  // JSON error.
  for (const auto& c : cases) {
    const auto result = post(c.path, c.body, {}, c.origin);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
    EXPECT_FALSE(result->has_header("Set-Cookie")) << c.what;
    EXPECT_NE(result->body.find("\"error\":"), std::string::npos) << c.what;
  }
}

TEST_F(WebServerTest, GuessingOneCardIsStoppedTheOthersStillLogIn) {
  // A card number no pupil of the step has: its failures count against it
  // alone (and a few against the address).
  int card = 1000;
  // rfind at position 0 is a prefix test. The loop moves on from 1000 until no pupil's code begins
  // with the number, so the guesses match no real card.
  while (std::any_of(pupils.begin(), pupils.end(),
                     [&](const Pupil& p) { return p.code.rfind(std::to_string(card), 0) == 0; }))
    ++card;
  const std::string guess = "{\"code\":\"" + std::to_string(card) + "-ACDE-FHJK\"}";
  int refused = 0;
  // Eight tries leave room past the limit. The test wants exactly five 401s, then a 429 with a
  // positive Retry-After that ends the loop. If 429 never comes, refused reaches 8 and the check
  // below fails.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto result = post("/api/login/card", guess);
    ASSERT_TRUE(result);
    if (result->status == 429) {
      EXPECT_GT(std::atoi(result->get_header_value("Retry-After").c_str()), 0);
      break;
    }
    EXPECT_EQ(result->status, 401);
    ++refused;
  }
  EXPECT_EQ(refused, 5);
  // A different pupil's card still logs in, so the block falls on the guessed card and not on
  // every login.
  EXPECT_FALSE(loginCard(pupils[2].code).empty());
}

TEST_F(WebServerTest, ABatchSentTwiceIsKeptOnce) {
  const std::string cookie = loginCard(pupils[0].code);
  const auto rows = drill();
  // Both sends must answer 200 with the full row count, so a client retrying after a lost answer
  // is told its batch is in.
  for (int time = 0; time < 2; ++time) {
    const auto result = post("/api/batch", encodeBatch(rows), cookie);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(result->body, "{\"rows\":" + std::to_string(rows.count()) + "}");
  }
  // rowsOf sums drill, problem and wrong-digit rows for this pupil and drill id; a kept second
  // copy would make it exceed rows.count().
  EXPECT_EQ(rowsOf(pupils[0].role, rows.drills[0].id), rows.count());
}

TEST_F(WebServerTest, BadBatchesAreRefusedWhole) {
  const std::string cookie = loginCard(pupils[0].code);
  // Zeroing the second problem's divisor, quotient and dividend keeps the JSON well formed but
  // makes the problem impossible. The answer is 422, not 400.
  auto impossible = drill();
  impossible.problems[1].divisor = 0;
  impossible.problems[1].quotient = 0;
  impossible.problems[1].dividend = 0;
  const auto fine = drill();
  const struct {
    const char* what;
    std::string body, cookie;
    int status;
    std::int64_t drill;
  } cases[] = {
      {"an impossible problem", encodeBatch(impossible), cookie, 422, impossible.drills[0].id},
      {"cut JSON", encodeBatch(fine).substr(0, 60), cookie, 400, fine.drills[0].id},
      {"an unknown field", "{\"drills\":[],\"problems\":[],\"wrong_digits\":[],\"pupil\":\"x\"}",
       cookie, 400, 0},
      {"no session", encodeBatch(fine), "", 401, fine.drills[0].id},
      {"a made-up session", encodeBatch(fine),
       "drimo_session=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 401, fine.drills[0].id},
  };
  for (const auto& c : cases) {
    const auto result = post("/api/batch", c.body, c.cookie);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
    // Cases with drill 0 have no id to look up, so only their status is checked.
    if (c.drill) {
      EXPECT_EQ(rowsOf(pupils[0].role, c.drill), 0) << c.what;
    }
  }
  // More than 1 MiB is read and refused, so the client hears why and can
  // send less; far more is refused at once, unread.
  std::string oversized = encodeBatch(fine);
  // Inserting a megabyte of spaces before the final character puts the body over the 1 MiB limit.
  oversized.insert(oversized.size() - 1, std::string(1 << 20, ' '));
  const auto refused = post("/api/batch", oversized, cookie);
  ASSERT_TRUE(refused) << httplib::to_string(refused.error());
  EXPECT_EQ(refused->status, 413);
  // The raw request declares 100,000,000 bytes but sends only a small batch, so a 413 here comes
  // from the header. answer() reads until the server closes.
  RawClient raw(url);
  ASSERT_TRUE(raw.connected());
  raw.send("POST /api/batch HTTP/1.1\r\nHost: x\r\nOrigin: " + url + "\r\nCookie: " + cookie +
           "\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n" +
           encodeBatch(fine));
  EXPECT_EQ(raw.answer().substr(0, 12), "HTTP/1.1 413");
  // Neither oversized request stored the batch.
  EXPECT_EQ(rowsOf(pupils[0].role, fine.drills[0].id), 0);
}

TEST_F(WebServerTest, ABatchCutMidBodyLeavesNothingAndGoesWholeAfter) {
  const std::string cookie = loginCard(pupils[1].code);
  const auto rows = drill();
  const std::string body = encodeBatch(rows);
  {
    // Leaving this block destroys raw, closing the socket with half the body sent.
    RawClient raw(url);
    ASSERT_TRUE(raw.connected());
    raw.send("POST /api/batch HTTP/1.1\r\nHost: x\r\nOrigin: " + url + "\r\nCookie: " + cookie +
             "\r\nContent-Type: application/json\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, body.size() / 2));
  }
  // Gives the server time to see the connection drop before the database is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(rowsOf(pupils[1].role, rows.drills[0].id), 0);
  const auto result = post("/api/batch", body, cookie);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200) << result->body;
  // The same ids then go in whole, so the cut request left nothing that blocks or doubles them.
  EXPECT_EQ(rowsOf(pupils[1].role, rows.drills[0].id), rows.count());
}

TEST_F(WebServerTest, AConnectionToTheDatabaseCutIsOpenedAgain) {
  const std::string cookie = loginCard(pupils[1].code);
  // Every connection the server holds, cut as a restart would.
  count(
      "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
      " WHERE application_name = $1",
      {std::string("drimo-server")});
  const auto rows = drill();
  int status = 0;
  // Up to five tries, one second apart. While the server reconnects it may answer 503, which must
  // carry Retry-After; the final status must be 200 with all rows stored.
  for (int attempt = 0; attempt < 5 && status != 200; ++attempt) {
    const auto result = post("/api/batch", encodeBatch(rows), cookie);
    ASSERT_TRUE(result);
    status = result->status;
    if (status == 503) {
      EXPECT_FALSE(result->get_header_value("Retry-After").empty());
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(rowsOf(pupils[1].role, rows.drills[0].id), rows.count());
}

// The pupil's name in the address is deliberately not checked by the
// program: the database's row-level security must keep other pupils' rows
// out of a session's reads, and a session's batch is always its own pupil's.
TEST_F(WebServerTest, ASessionReadsAndWritesItsOwnPupilsRowsAlone) {
  const Pupil& reader = pupils[0];
  const Pupil& other = pupils[1];
  // Same class, so one teacher's rights cover both pupils and the teacher checks below are
  // meaningful.
  ASSERT_EQ(reader.className, other.className);
  const std::string otherCookie = loginCard(other.code);
  const auto otherRows = drill();
  ASSERT_EQ(statusOf(post("/api/batch", encodeBatch(otherRows), otherCookie)), 200);

  const auto drillsSeen = [&](const std::string& pupil, const std::string& cookie) {
    const auto result = get("/api/pupils/" + pupil + "/progress?period=4w", cookie);
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    std::smatch found;
    const std::string body = result ? result->body : "";
    // Gives -1 when the page has no "drills": count, which fails every check that uses it.
    return std::regex_search(body, found, std::regex("\"drills\":([0-9]+)")) ? std::stoi(found[1])
                                                                             : -1;
  };
  const std::string readerCookie = loginCard(reader.code);
  // The reader's session sees none of the other pupil's drills, though the path names that pupil.
  EXPECT_EQ(drillsSeen(other.role, readerCookie), 0);
  EXPECT_GE(drillsSeen(other.role, otherCookie), 1);
  // ownTeacher is whichever of the first two teachers has the other pupil's class; the remaining
  // one must see none of that pupil's drills.
  const Teacher& ownTeacher = teachers[0].className == other.className ? teachers[0] : teachers[1];
  const Teacher& otherTeacher = &ownTeacher == &teachers[0] ? teachers[1] : teachers[0];
  EXPECT_GE(drillsSeen(other.role, loginTeacher(ownTeacher)), 1);
  EXPECT_EQ(drillsSeen(other.role, loginTeacher(otherTeacher)), 0);

  // A page holding the other pupil's record, while this browser's session
  // has become the reader's (another tab logged in), is refused whole.
  const auto heldFor = [&](const std::string& pupil) {
    // X-Drimo-Pupil names the pupil the page was loaded for, while the cookie is the reader's.
    return client().Post("/api/batch",
                         {{"Cookie", readerCookie}, {"Origin", url}, {"X-Drimo-Pupil", pupil}},
                         encodeBatch(otherRows), "application/json");
  };
  // The header's pupil differs from the session's, so the whole batch is refused and nothing lands
  // under the reader.
  EXPECT_EQ(statusOf(heldFor(other.role)), 401);
  EXPECT_EQ(rowsOf(reader.role, otherRows.drills[0].id), 0);

  // The reader's batch of the same ids lands as the reader's rows.
  ASSERT_EQ(statusOf(heldFor(reader.role)), 200);
  EXPECT_EQ(rowsOf(reader.role, otherRows.drills[0].id), otherRows.count());
  EXPECT_EQ(rowsOf(other.role, otherRows.drills[0].id), otherRows.count());
  // Two drills rows share this id, one per pupil, so a drill id is only unique within a pupil.
  EXPECT_EQ(count("SELECT count(*) FROM drimo.drills WHERE id = $1",
                  {std::to_string(otherRows.drills[0].id)}),
            2);
}

TEST_F(WebServerTest, TheTeacherSeesTheClassAndEndsAPupilsSession) {
  const Teacher& teacher = teachers[0];
  std::vector<Pupil> own, others;
  // Splits the pupils into the teacher's class and the rest.
  for (const Pupil& p : pupils) (p.className == teacher.className ? own : others).push_back(p);
  const std::string cookie = loginTeacher(teacher);
  const auto page = get("/teacher/class/" + teacher.className, cookie);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  for (const Pupil& p : own) EXPECT_NE(page->body.find(p.role), std::string::npos) << p.role;
  for (const Pupil& p : others) EXPECT_EQ(page->body.find(p.role), std::string::npos) << p.role;
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
            std::string::npos);

  std::smatch token;
  // The form's token is hex; with the class and pupil it makes the form that must end a session.
  ASSERT_TRUE(
      std::regex_search(page->body, token, std::regex("name=\"token\" value=\"([0-9a-f]+)\"")));
  const std::string pupilCookie = loginCard(own.back().code);
  const std::string form = "token=" + std::string(token[1]) + "&class=" + teacher.className +
                           "&pupil=" + own.back().role;
  // Without the token, or from another site, nothing ends.
  EXPECT_EQ(statusOf(post("/teacher/end-sessions",
                          "class=" + teacher.className + "&pupil=" + own.back().role, cookie,
                          "same", "application/x-www-form-urlencoded")),
            403);
  // An Origin from another site is refused even with the right token.
  EXPECT_EQ(statusOf(post("/teacher/end-sessions", form, cookie, "https://evil.example",
                          "application/x-www-form-urlencoded")),
            403);
  // The pupil's session is alive before the form goes through, so the 401 after it is the form's
  // doing.
  EXPECT_EQ(statusOf(get("/api/me", pupilCookie)), 200);
  const auto ended =
      post("/teacher/end-sessions", form, cookie, "same", "application/x-www-form-urlencoded");
  ASSERT_TRUE(ended);
  // Success answers with a 303 redirect.
  EXPECT_EQ(ended->status, 303);
  EXPECT_EQ(statusOf(get("/api/me", pupilCookie)), 401);
  // The teacher may not end another class's pupils' sessions.
  const std::string otherCookie = loginCard(others[0].code);
  // The status is not checked here. Only the other class's pupil's session is, and it must still
  // answer 200.
  post("/teacher/end-sessions",
       "token=" + std::string(token[1]) + "&class=" + others[0].className +
           "&pupil=" + others[0].role,
       cookie, "same", "application/x-www-form-urlencoded");
  EXPECT_EQ(statusOf(get("/api/me", otherCookie)), 200);
  // Logged out, the session is gone.
  EXPECT_EQ(statusOf(post("/api/logout", "", otherCookie)), 204);
  // After logout answers 204, the same cookie is refused.
  EXPECT_EQ(statusOf(get("/api/me", otherCookie)), 401);
}

TEST_F(WebServerTest, ABodyThatNeverEndsDoesNotHoldTheServer) {
  std::vector<std::unique_ptr<RawClient>> stalled;
  // Four connections each send headers announcing 1000 bytes, then only five bytes of body, and
  // stop.
  for (int i = 0; i < 4; ++i) {
    stalled.push_back(std::make_unique<RawClient>(url));
    ASSERT_TRUE(stalled.back()->connected());
    stalled.back()->send(
        "POST /api/batch HTTP/1.1\r\nHost: x\r\nOrigin: " + url +
        "\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{\"dri");
  }
  // A new request without a cookie must still get its 401 within a second while the four bodies
  // are stalled.
  const auto start = std::chrono::steady_clock::now();
  const auto me = get("/api/me");
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 401);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The first stalled connection must be closed by the server within 15 seconds; -1 means it was
  // still open.
  const double closedAfter = stalled[0]->secondsUntilClosed(15);
  EXPECT_GE(closedAfter, 0) << "the server kept a stalled body's connection open";
}

}  // namespace
}  // namespace server::testing
