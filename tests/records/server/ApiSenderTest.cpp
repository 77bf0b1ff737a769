// The browser's sender over a real record file, with the page's fetch and
// timers played by the test: what each answer of the server does to the
// outbox. Against the real drimo-server it runs in tests/web/ (the robot).
#include <gtest/gtest.h>

#include <sstream>

#include "PlayDrill.h"
#include "records/server/ApiSender.h"
#include "records/server/BatchJson.h"
#include "tests/records/RecordFixture.h"

namespace records::server::testing {
namespace {

// The page's side: requests and timers wait until the test answers them.
struct ScriptedPage {
  struct Post {
    std::string body;
    std::function<void(int)> answer;
  };
  std::vector<Post> posts;
  std::vector<std::pair<int, std::function<void()>>> timers;
  int changes = 0;
  int loggedOut = 0;

  ApiSender::Transport transport() {
    return {.post =
                [this](const std::string& body, std::function<void(int)> answer) {
                  posts.push_back({body, answer});
                },
            .after = [this](int ms, std::function<void()> task) { timers.emplace_back(ms, task); },
            .changed = [this] { ++changes; },
            .loggedOut = [this] { ++loggedOut; }};
  }
  // Runs the timers set so far (and those they set, up to a bound); the
  // waits they asked for, in order.
  std::vector<int> runTimers() {
    std::vector<int> waits;
    for (int rounds = 0; !timers.empty() && rounds < 50; ++rounds) {
      auto [ms, task] = timers.front();
      timers.erase(timers.begin());
      waits.push_back(ms);
      task();
      if (!posts.empty()) break;  // a request is out: the test answers it
    }
    return waits;
  }
  Post take() {
    EXPECT_FALSE(posts.empty());
    if (posts.empty()) return {};
    Post post = posts.front();
    posts.erase(posts.begin());
    return post;
  }
};

class ApiSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = Recorder::writingInline(path(), errors);
    recorder->clock = recordtest::steppingClock();
    recorder->fillOutbox();
  }
  std::string path() const { return folder.path() + "/records.sqlite3"; }

  std::int64_t local(const std::string& sql) {
    std::string cause;
    Statement s = recorder->database()->prepare(sql, cause);
    EXPECT_TRUE(s && s.step()) << cause;
    return s ? s.integer(0) : -1;
  }
  std::int64_t waiting() { return local("SELECT count(*) FROM outbox"); }

  BatchRows decoded(const std::string& body) {
    std::string cause;
    auto rows = decodeBatch(body, cause);
    EXPECT_TRUE(rows) << cause << "\n" << body;
    return rows ? *rows : BatchRows{};
  }

  recordtest::TempFolder folder;
  std::ostringstream errors;
  std::unique_ptr<Recorder> recorder;
  ScriptedPage page;
};

TEST_F(ApiSenderTest, ABatchLeavesTheOutboxOnlyOnceTheServerTookIt) {
  ApiSender sender(path(), page.transport());
  playDrill(*recorder);
  ASSERT_EQ(waiting(), 4);  // the drill and its three problems
  sender.wake();
  sender.wake();  // answers in a row make one round
  EXPECT_EQ(page.runTimers(), std::vector<int>{ApiSender::WakeDelayMs});
  ASSERT_EQ(page.posts.size(), 1u);

  const BatchRows rows = decoded(page.posts.front().body);
  ASSERT_EQ(rows.drills.size(), 1u);
  EXPECT_TRUE(rows.drills[0].finished);
  EXPECT_EQ(rows.drills[0].id, local("SELECT id FROM drills"));
  EXPECT_EQ(rows.problems.size(), 3u);
  ASSERT_EQ(rows.wrongDigits.size(), 2u);
  EXPECT_EQ(rows.wrongDigits[1].cell, "remainder");
  EXPECT_EQ(rows.wrongDigits[1].seq, 2);

  // Answers while the request is out wait for it; none goes twice at once.
  recorder->drillStarted(drill::DrillKind::Even, 10);
  recorder->problemShown(1, {4, 2, 8, 0, 0});
  recorder->answeredRight(1);
  sender.wake();
  EXPECT_TRUE(page.runTimers().empty());
  EXPECT_EQ(waiting(), 5);

  page.take().answer(200);
  EXPECT_EQ(waiting(), 1);
  EXPECT_EQ(local("SELECT sent_rows FROM outbox_state"), 6);
  EXPECT_GT(page.changes, 0);
  page.runTimers();  // the next round takes what came meanwhile
  ASSERT_EQ(page.posts.size(), 1u);
  EXPECT_EQ(decoded(page.posts.front().body).problems.size(), 1u);
  page.take().answer(200);
  EXPECT_EQ(waiting(), 0);
  page.runTimers();
  EXPECT_TRUE(page.posts.empty()) << "nothing waits, nothing is sent";
}

TEST_F(ApiSenderTest, NoAnswerOrABusyServerIsTriedLaterAndLessOften) {
  for (const int status : {0, 500, 502, 503, 429, 404, 403}) {
    SCOPED_TRACE(status);
    ScriptedPage scripted;
    ApiSender sender(path(), scripted.transport());
    playDrill(*recorder);
    const std::int64_t before = waiting();
    sender.wake();
    scripted.runTimers();
    scripted.take().answer(status);
    EXPECT_EQ(waiting(), before) << "nothing leaves the outbox";
    EXPECT_EQ(local("SELECT count(*) FROM outbox_state WHERE last_fault <> ''"), 1);
    sender.wake();  // new answers do not hurry a retry
    EXPECT_EQ(scripted.runTimers(), std::vector<int>{ApiSender::backoffMs(1)});
    scripted.take().answer(status);
    EXPECT_EQ(scripted.runTimers(), std::vector<int>{ApiSender::backoffMs(2)});
    EXPECT_EQ(sender.failures(), 2);
    // Back: everything goes, once.
    scripted.take().answer(200);
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(sender.failures(), 0);
    EXPECT_EQ(scripted.loggedOut, 0);
  }
}

TEST_F(ApiSenderTest, TheNetworkBackSendsAtOnceWithoutWaitingOutTheRetry) {
  ApiSender sender(path(), page.transport());
  playDrill(*recorder);
  sender.wake();
  page.runTimers();
  for (int i = 0; i < 12; ++i) {
    page.take().answer(0);
    page.runTimers();
  }
  EXPECT_EQ(ApiSender::backoffMs(12), 5 * 60 * 1000);
  page.take().answer(0);
  sender.retryNow();
  // The retry that was waiting is cancelled: the round that sends is the new one.
  EXPECT_EQ(page.runTimers().back(), 0);
  ASSERT_EQ(page.posts.size(), 1u);
  page.take().answer(200);
  EXPECT_EQ(waiting(), 0);
  page.runTimers();
  EXPECT_TRUE(page.posts.empty());
}

TEST_F(ApiSenderTest, ASessionEndedKeepsTheAnswersUntilThePupilIsBack) {
  ApiSender sender(path(), page.transport());
  playDrill(*recorder);
  sender.wake();
  page.runTimers();
  page.take().answer(401);
  EXPECT_EQ(page.loggedOut, 1);
  EXPECT_TRUE(sender.loggedOut());
  EXPECT_EQ(waiting(), 4);
  playDrill(*recorder);
  sender.wake();
  EXPECT_TRUE(page.runTimers().empty()) << "nothing is sent without a session";

  sender.retryNow();  // logged in again
  page.runTimers();
  EXPECT_EQ(decoded(page.posts.front().body).drills.size(), 2u);
  page.take().answer(200);
  EXPECT_EQ(waiting(), 0);
}

TEST_F(ApiSenderTest, ARowTheServerRefusesNeverHoldsUpTheRest) {
  ApiSender sender(path(), page.transport());
  playDrill(*recorder);
  sender.wake();
  page.runTimers();
  page.take().answer(422);
  // Item by item now; the server refuses the drill's own row alone.
  int alone = 0;
  for (page.runTimers(); !page.posts.empty(); page.runTimers()) {
    const BatchRows rows = decoded(page.posts.front().body);
    EXPECT_EQ(rows.drills.size() + rows.problems.size(), 1u);
    page.take().answer(rows.drills.empty() ? 200 : 422);
    ++alone;
  }
  EXPECT_EQ(alone, 4);
  EXPECT_EQ(waiting(), 0);
  EXPECT_EQ(local("SELECT count(*) FROM outbox_state WHERE last_fault LIKE "
                  "'the server refused drill % (422)'"),
            1);
}

TEST_F(ApiSenderTest, ABatchTooLargeGoesInHalves) {
  ApiSender sender(path(), page.transport());
  playDrill(*recorder);
  sender.wake();
  page.runTimers();
  page.take().answer(413);
  page.runTimers();
  const BatchRows half = decoded(page.posts.front().body);
  EXPECT_EQ(half.drills.size() + half.problems.size(), 2u);
  page.take().answer(200);
  page.runTimers();
  page.take().answer(200);
  EXPECT_EQ(waiting(), 0);
}

TEST_F(ApiSenderTest, AnAnswerAfterTheSenderIsGoneIsIgnored) {
  auto sender = std::make_unique<ApiSender>(path(), page.transport());
  playDrill(*recorder);
  sender->wake();
  page.runTimers();
  sender.reset();  // the pupil switched while the request was out
  page.take().answer(200);
  EXPECT_EQ(waiting(), 4) << "the next sender sends them again; the server ignores doubles";
}

}  // namespace
}  // namespace records::server::testing
