// Long random runs of keys, clicks, drill starts and timer ticks: the drill
// state stays within its ranges whatever comes in which order. Run under the
// sanitizers, this also catches any read or write past the tables.
#include <random>

#include "tests/drill/DrillFixture.h"

namespace drilltest {
namespace {

TEST_F(DrillTest, MashingKeysClicksStartsAndTicksKeepsTheDrillInRange) {
  std::mt19937 random(7);
  const std::string keys = "0123456789cCx";
  const auto left = vcl::TMouseButton::mbLeft;
  bool started = false, sawResults = false;
  for (int event = 0; event < 100000; ++event) {
    const unsigned what = random() % 10000;
    if (what < 3) {
      form.RadioGroup1.SetItemIndex(static_cast<int>(random() % 4));
      const int button = static_cast<int>(random() % 3);
      if (button == 0) form.Button31Click(&form.Button31);
      if (button == 1) form.Button29Click(&form.Button29);
      if (button == 2) form.Button30Click(&form.Button30);
      started = true;
    } else if (what < 800) {
      type({keys[random() % keys.size()]});
    } else if (what < 1200) {
      // Right answers too, so that drills get to their end.
      if (started) {
        type("cc");
        answerRight();
      }
    } else if (what < 2000) {
      const int x = 540 + static_cast<int>(random() % 280),
                y = 140 + static_cast<int>(random() % 310);
      form.MouseDown(left, 0, x, y);
      if (random() % 4) form.MouseUp(left, 0, x + static_cast<int>(random() % 40), y);
    } else if (what < 9000) {
      tick();
    } else {
      clockTicks(1);
    }

    const core::DrillState& d = form.Drill;
    ASSERT_TRUE(d.CurrentNo >= 0 && d.CurrentNo <= d.DrillSize) << event;
    ASSERT_TRUE(d.DrillSize == 0 || d.DrillSize == 10 || d.DrillSize == 20 || d.DrillSize == 50 ||
                d.DrillSize == 100);
    ASSERT_TRUE(d.CheckedNo >= 0 && d.CheckedNo <= 100);
    ASSERT_TRUE(started ? d.EntryStage >= 1 && d.EntryStage <= 3 : d.EntryStage == 0);
    ASSERT_TRUE(d.OkTicks >= 0 && d.OkTicks < 6);
    ASSERT_TRUE(d.EnteredQuotient >= 0 && d.EnteredQuotient <= 9);
    ASSERT_TRUE(d.EnteredRemainder >= 0 && d.EnteredRemainder <= 9);
    if (form.Edit4.Visible()) {
      ASSERT_EQ(form.Edit4.Text().back(), '%');
      sawResults = true;
    }
  }
  EXPECT_GT(form.Drill.MistakeCount, 0);
  EXPECT_TRUE(sawResults);
}

}  // namespace
}  // namespace drilltest
