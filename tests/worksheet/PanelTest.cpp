// The worksheet panel: how the row boxes, "全部" and the clear button call
// one another through the box setter, what RowSum and the preset buttons'
// enabled states go through on the way, and what the presets leave behind.
#include <string>
#include <utility>
#include <vector>

#include "SheetFixture.h"

namespace worksheet_test {
namespace {

class PanelTest : public SheetFixture {
 protected:
  // Every change of a row box, "全部" or a preset button's enabled state,
  // in the order it happens; a button change notes RowSum at that moment.
  PanelTest() {
    form->OnControlChanged = [this](vcl::TControl& control) {
      const std::string& name = control.Name();
      if (auto* box = dynamic_cast<vcl::TCheckBox*>(&control)) {
        if (name != "CheckBox12" && name != "CheckBox13")
          trace.push_back(name + (box->Checked() ? " on" : " off"));
      } else if (name == "Button4" || name == "Button7" || name == "Button9") {
        trace.push_back(name + (control.Enabled() ? " enabled at " : " disabled at ") +
                        std::to_string(form->Sheet.RowSum));
      }
    };
  }

  std::vector<std::string> takeTrace() { return std::exchange(trace, {}); }

  std::vector<std::string> trace;
};

TEST_F(PanelTest, ClearingAllRowsThenTickingAllOfThem) {
  form->Button8Click(nullptr);
  EXPECT_EQ(takeTrace(),
            (std::vector<std::string>{"CheckBox1 off", "CheckBox11 off", "Button4 disabled at 100",
                                      "CheckBox2 off", "CheckBox3 off", "CheckBox4 off",
                                      "CheckBox5 off", "CheckBox6 off", "CheckBox7 off",
                                      "CheckBox8 off", "Button9 disabled at 20", "CheckBox9 off",
                                      "Button7 disabled at 10", "CheckBox10 off"}));
  EXPECT_EQ(form->Sheet.RowSum, 0);

  form->Button8Click(nullptr);
  EXPECT_TRUE(takeTrace().empty());

  form->CheckBox11.SetChecked(true);
  EXPECT_EQ(
      takeTrace(),
      (std::vector<std::string>{
          "CheckBox11 on", "CheckBox1 on", "CheckBox2 on", "Button7 enabled at 20", "CheckBox3 on",
          "Button9 enabled at 30", "CheckBox4 on", "CheckBox5 on", "CheckBox6 on", "CheckBox7 on",
          "CheckBox8 on", "CheckBox9 on", "CheckBox10 on", "Button4 enabled at 100"}));
  EXPECT_EQ(form->Sheet.RowSum, 100);
}

TEST_F(PanelTest, UntickingAllAloneDisablesOnlyTheTimesTablePreset) {
  form->CheckBox11.SetChecked(false);
  EXPECT_EQ(takeTrace(), (std::vector<std::string>{"CheckBox11 off", "Button4 disabled at 100"}));
  EXPECT_EQ(form->Sheet.RowSum, 100);
  form->CheckBox3.SetChecked(true);  // already ticked: nothing runs
  EXPECT_TRUE(takeTrace().empty());
}

TEST_F(PanelTest, EvenDivisionPresetTwice) {
  form->Button9Click(nullptr);
  EXPECT_EQ(takeTrace(), (std::vector<std::string>{"CheckBox10 off", "CheckBox11 off",
                                                   "Button4 disabled at 100"}));
  EXPECT_EQ(form->Sheet.RowSum, 90);
  EXPECT_TRUE(form->Button7.Enabled());
  EXPECT_TRUE(form->Button9.Enabled());

  // "全部" ticks the one row left, whose handler finds all ten ticked.
  form->Button9Click(nullptr);
  EXPECT_EQ(takeTrace(), (std::vector<std::string>{"CheckBox11 on", "CheckBox10 on",
                                                   "Button4 enabled at 100", "CheckBox10 off",
                                                   "CheckBox11 off", "Button4 disabled at 100"}));
  EXPECT_EQ(form->Sheet.RowSum, 90);
  EXPECT_FALSE(form->Button4.Enabled());
  EXPECT_EQ(form->Sheet.PrintCount, 90);
  EXPECT_EQ(printer.endedJobs().size(), 2u);  // one question sheet per click
}

TEST_F(PanelTest, PresetsSetTheirCountLayoutAndBoxes) {
  form->Button9Click(nullptr);
  form->Button4Click(nullptr);
  EXPECT_EQ(form->Sheet.PrintCount, 81);
  EXPECT_EQ(form->Sheet.RowSum, 100);
  EXPECT_TRUE(form->CheckBox10.Checked());
  EXPECT_TRUE(form->CheckBox11.Checked());
  EXPECT_TRUE(form->Button4.Enabled());
  EXPECT_EQ(form->Tables.ProblemCount, 81);
  EXPECT_EQ(form->Sheet.CharsAcross, 6);

  // The remainder and hard presets leave the boxes alone, whatever they show.
  form->Button8Click(nullptr);
  takeTrace();
  form->Button7Click(nullptr);
  form->Button10Click(nullptr);
  EXPECT_TRUE(takeTrace().empty());
  EXPECT_EQ(form->Sheet.RowSum, 0);
  EXPECT_EQ(form->Sheet.PrintCount, 100);
  EXPECT_EQ(form->Sheet.RowsPerPage, 25);
  EXPECT_EQ(printer.endedJobs().size(), 4u);
}

TEST_F(PanelTest, PresetWithoutAPrinterStopsAtTheLayout) {
  form->Printer.SetBackend(nullptr);
  EXPECT_NE(click(&app::TForm1::Button7Click), "");
  EXPECT_EQ(form->Sheet.PrintCount, 100);
  EXPECT_EQ(form->Tables.ProblemCount, 324);
  EXPECT_EQ(form->Sheet.RowsPerPage, 25);
  EXPECT_EQ(form->Sheet.PageWidth, 0);
}

TEST_F(PanelTest, PrinterSetupRunsTheDialog) {
  int shown = 0;
  form->PrinterSetupDialog1.OnExecute = [&] { return ++shown, false; };
  form->Button3Click(nullptr);
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace worksheet_test
