// The interpreter's two spellings of events: readable lines and fuzz bytes.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "fuzz/Events.h"
#include "fuzz/Harness.h"

namespace fuzz {
namespace {

TEST(EventFormat, EveryKindReadsBackAsWritten) {
  const std::string table =
      "key '3'\nkey 0\nkey 255\nkey 32\nanswer\ndown k7 left\ndown cover right\n"
      "down at -5 700 middle\nup same left\nup outside right\nup at 1 2 left\nup key 10 middle\n"
      "click kc\nclick at 600 200\nstart 29 3\ntimer1 6\ntimer2 1000000\nstep 4\nstep 27\n"
      "printer none\nprinter fail-after 7\nspin 1 -2147483648\nspin 4 2147483647\n"
      "spintext 2 \" +12a\"\nbox 13\n";
  const std::vector<Event> events = parseEvents(table);
  ASSERT_EQ(events.size(), 25u);
  EXPECT_EQ(formatEvents(events), table);
  EXPECT_EQ(events[0].a, '3');
  EXPECT_EQ(events[21].value, INT_MIN);
}

TEST(EventFormat, CommentsAndBlankLinesAreSkipped) {
  EXPECT_EQ(parseEvents("# a drill\n\n  start 31 0  # ten problems\n").size(), 1u);
}

TEST(EventFormat, MalformedLinesNameTheLine) {
  for (const char* bad : {"jump", "key 256", "start 32 0", "start 31 4", "step 99", "box 14",
                          "spin 5 1", "spin 1 2147483648", "down k11 left", "up same",
                          "spintext 1 \"open", "timer1 -1", "answer now"}) {
    try {
      parseEvents(std::string("answer\n") + bad + "\n");
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(EventBytes, EncodedEventsDecodeToTheSameEvents) {
  const std::vector<Event> events = parseEvents(
      "start 30 2\nkey '7'\nkey 'c'\nkey 200\nanswer\ntimer1 6\ntimer2 300\ndown k3 right\n"
      "up outside left\nup key 4 left\ndown at 0 1 left\nclick cover\nstep 10\n"
      "printer fail-after 9\nspin 3 -46341\nspintext 1 \"-7 \"\nbox 11\n");
  EXPECT_EQ(formatEvents(decodeEvents(encodeEvents(events))), formatEvents(events));
}

TEST(EventBytes, AnyBytesDecodeAndStopAtTheLimit) {
  std::vector<std::uint8_t> bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  EXPECT_EQ(decodeEvents(bytes, 100).size(), 100u);
  EXPECT_TRUE(decodeEvents({}).empty());
  // A truncated event reads its missing bytes as 0.
  const std::uint8_t spin[] = {12, 8};
  ASSERT_EQ(decodeEvents(spin).size(), 1u);
  EXPECT_EQ(decodeEvents(spin)[0].value, 0);
}

}  // namespace
}  // namespace fuzz

namespace fuzz {
namespace {

// The interpreter reaches the whole drill through the window's own entry
// points: the right answers bring the results, the clock shows the time.
TEST(Interpreter, DrivesADrillToItsResults) {
  Harness h;
  std::string table = "start 31 0\n";
  for (int i = 0; i < 10; ++i) table += "answer\ntimer1 6\n";
  table += "timer2 1\n";
  h.run(parseEvents(table));
  const app::TForm1& f = h.form();
  EXPECT_EQ(f.Drill.CurrentNo, 10);
  EXPECT_TRUE(f.Edit4.Visible());
  EXPECT_EQ(f.Edit2.Text(), "10");
  EXPECT_EQ(f.Edit4.Text(), "100%");
  EXPECT_TRUE(f.Edit5.Visible());
  EXPECT_TRUE(f.Image64.Visible());
}

// A key picture pressed and released outside itself enters nothing; a
// click on it enters its digit.
TEST(Interpreter, MouseReachesTheKeypad) {
  Harness h;
  h.run(parseEvents("start 29 0\ndown k0 left\n"));
  EXPECT_EQ(h.form().MouseCapture(), &h.form().Image41);
  h.run(parseEvents("up outside left\n"));
  EXPECT_EQ(h.form().Drill.EntryStage, 1);
  h.run(parseEvents("click k0\n"));
  EXPECT_EQ(h.form().Drill.EntryStage, 2);
}

// The checker is not a rubber stamp: state changed behind the model's back
// is caught at the next step.
TEST(Interpreter, CatchesStateTheModelDidNotExpect) {
  Harness h;
  h.run(parseEvents("start 31 0\n"));
  h.form().Drill.MistakeCount = 7;
  EXPECT_THROW(h.run(parseEvents("key '1'\n")), InvariantViolation);

  Harness g;
  g.run(parseEvents("start 29 1\n"));
  g.form().Tables.Problems[5].Status = 1;
  EXPECT_THROW(g.run(parseEvents("timer1 1\n")), InvariantViolation);
}

}  // namespace
}  // namespace fuzz
