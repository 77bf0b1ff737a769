// The main window as it stands at start-up, without a window system: every
// component by kind, what shows and what is hidden, the layout, stacking,
// tab order, the event bindings and the start state of all variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>

#include "app/Form1.h"
#include "vcl/FontNames.h"

namespace {

using app::TForm1;

// Gives a control's index in its parent's Controls list, which the stacking test reads as later
// entries lying above earlier ones; a control missing from the list gives the list's size, and the
// parent must be set.
int stackIndex(const vcl::TControl& control) {
  const auto& siblings = control.Parent()->Controls();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), &control) - siblings.begin());
}

// Each component is counted under the first kind whose cast succeeds, so the order of the checks
// matters; any other type is counted under its typeid name, which adds a key the expected map
// lacks and fails the comparison.
TEST(Window, HasEveryComponentByKind) {
  TForm1 form;
  std::map<std::string, int> count;
  for (vcl::TComponent* c : form.Components()) {
    if (dynamic_cast<vcl::TImage*>(c))
      ++count["image"];
    else if (dynamic_cast<vcl::TButton*>(c))
      ++count["button"];
    else if (dynamic_cast<vcl::TLabel*>(c))
      ++count["label"];
    else if (dynamic_cast<vcl::TCheckBox*>(c))
      ++count["check box"];
    else if (dynamic_cast<vcl::TEdit*>(c))
      ++count["edit"];
    else if (dynamic_cast<vcl::TSpinEdit*>(c))
      ++count["spin edit"];
    else if (dynamic_cast<vcl::TTimer*>(c))
      ++count["timer"];
    else if (dynamic_cast<vcl::TRadioGroup*>(c))
      ++count["radio group"];
    else if (dynamic_cast<vcl::TGroupBox*>(c))
      ++count["group box"];
    else if (dynamic_cast<vcl::TPrinterSetupDialog*>(c))
      ++count["printer dialog"];
    else
      ++count[typeid(*c).name()];
  }
  // The kinds add up to 64+34+20+13+6+4+2+1+1+1 = 146, the total checked below, so no component
  // escapes the kind count.
  const std::map<std::string, int> expected = {
      {"image", 64},    {"button", 34},       {"label", 20}, {"check box", 13},
      {"edit", 6},      {"spin edit", 4},     {"timer", 2},  {"radio group", 1},
      {"group box", 1}, {"printer dialog", 1}};
  EXPECT_EQ(count, expected);
  EXPECT_EQ(form.Components().size(), 146u);
  // Names are unique, so every control can be found by its name.
  for (vcl::TComponent* c : form.Components()) {
    // A duplicate name would make FindComponent return the other component with that name, so this
    // also proves the names are unique.
    EXPECT_EQ(form.FindComponent(c->Name()), c);
  }
}

TEST(Window, CaptionSizeColourAndFont) {
  TForm1 form;
  // rfind from position 0 returning 0 means the caption starts with the prefix; the next line
  // requires something after it.
  EXPECT_EQ(form.Caption().rfind("ドリモ ", 0), 0u) << form.Caption();
  EXPECT_GT(form.Caption().size(), std::string("ドリモ ").size());
  EXPECT_EQ(form.ClientWidth(), 826);
  EXPECT_EQ(form.ClientHeight(), 688);
  EXPECT_EQ(form.Color(), vcl::rgb(0, 128, 0));
  EXPECT_EQ(form.Font().Name(), vcl::FontPGothic);
  EXPECT_EQ(form.Font().Height(), -12);
  EXPECT_EQ(form.Font().Color(), vcl::clWhite);
  EXPECT_TRUE(form.KeyPreview);
  // With KeyPreview set, the form sees key presses before its controls, so the keyboard input that
  // Label18 promises reaches the form's handler.
  EXPECT_TRUE(form.OnKeyPress);
  // The canvas paints white text on opaque green.
  EXPECT_EQ(form.Canvas.Brush.Color, vcl::clGreen);
  EXPECT_EQ(form.Canvas.Font.Color(), vcl::clWhite);
  EXPECT_EQ(form.Canvas.Font.Height(), -12);
}

// Only controls placed directly on the form are checked here; anything inside GroupBox1 is skipped
// by the parent test, which is why the row boxes are checked apart through Showing and Checked.
TEST(Window, StartShowsOnlyTheDrillChoiceKeypadAndEmptyProblem) {
  TForm1 form;
  const std::vector<std::string> shown = {
      "Edit1",    "Image24",  "Image25",  "Image26",     "Image27", "Label10", "Image28",
      "Button31", "Button29", "Button30", "RadioGroup1", "Label18", "Image50", "Image51",
      "Image52",  "Image47",  "Image48",  "Image49",     "Image44", "Image45", "Image46",
      "Image41",  "Image62",  "Image64",  "Label20"};
  for (vcl::TComponent* c : form.Components()) {
    auto* control = dynamic_cast<vcl::TControl*>(c);
    if (!control || control->Parent() != &form) continue;
    const bool expectShown = std::find(shown.begin(), shown.end(), c->Name()) != shown.end();
    EXPECT_EQ(control->Visible(), expectShown) << c->Name();
  }
  EXPECT_EQ(form.Edit1.Text(), "");
  EXPECT_EQ(form.Label10.Caption(), "");
  // Index 3 is the fourth item, and the next line pins its text, so a reordered item list fails
  // here.
  EXPECT_EQ(form.RadioGroup1.ItemIndex(), 3);
  EXPECT_EQ(form.RadioGroup1.Items()[3], "１００題");
  EXPECT_EQ(form.Label20.Caption(), "(Original CG by TOPURA)");
  EXPECT_FALSE(form.Image43.Visible());
  EXPECT_TRUE(form.Image43.Picture().Empty());
  EXPECT_TRUE(form.Image1.Picture().Empty());
  EXPECT_TRUE(form.Image2.Picture().Empty());
  // The worksheet panel's row boxes are ticked inside the hidden group box.
  EXPECT_FALSE(form.GroupBox1.Visible());
  // Showing is false because its group box is hidden, even though the box itself is ticked.
  EXPECT_FALSE(form.CheckBox1.Showing());
  EXPECT_TRUE(form.CheckBox1.Checked());
  EXPECT_TRUE(form.CheckBox12.Checked());
  EXPECT_FALSE(form.CheckBox13.Checked());
}

TEST(Window, StateStartsAtZeroExceptRowSum) {
  TForm1 form;
  // A value-initialized DrillState is the reference, so each listed field must equal its default;
  // tying them lets one comparison cover them all.
  const core::DrillState zero{};
  const auto& d = form.Drill;
  EXPECT_EQ(
      std::tie(d.DrillSize, d.CurrentNo, d.CheckedNo, d.EntryStage, d.EnteredQuotient,
               d.EnteredRemainder, d.FirstTryCount, d.MistakeCount, d.OkShowing, d.OkTicks,
               d.ClockState, d.ClockTicks),
      std::tie(zero.DrillSize, zero.CurrentNo, zero.CheckedNo, zero.EntryStage,
               zero.EnteredQuotient, zero.EnteredRemainder, zero.FirstTryCount, zero.MistakeCount,
               zero.OkShowing, zero.OkTicks, zero.ClockState, zero.ClockTicks));
  const core::TProblem empty{};
  EXPECT_TRUE(std::all_of(form.Tables.Problems.begin(), form.Tables.Problems.end(),
                          [&](const core::TProblem& p) { return p == empty; }));
  EXPECT_TRUE(std::all_of(form.Tables.HardProblems.begin(), form.Tables.HardProblems.end(),
                          [&](const core::TProblem& p) { return p == empty; }));
  EXPECT_EQ(form.Tables.ProblemCount, 0);
  // RowSum is the one sheet figure that starts non-zero, at 100, while the print count and rows
  // per page start at 0.
  EXPECT_EQ(form.Sheet.RowSum, 100);
  EXPECT_EQ(form.Sheet.PrintCount, 0);
  EXPECT_EQ(form.Sheet.RowsPerPage, 0);
}

// One expected placement. A width below 0 skips both size checks, a null text skips the text
// check, and the tab order is compared only for windowed controls.
struct Place {
  const char* name;
  int left, top, width, height;
  const char* text;  // caption or text; nullptr for pictures
  int fontHeight;
  int tabOrder;  // -1 for controls without one
};

// Returns the text each kind shows: the Caption for labels, buttons, radio groups, check boxes and
// group boxes, the Text for edits and spin edits, and an empty string for any other kind.
std::string textOf(const vcl::TComponent* c) {
  if (auto* l = dynamic_cast<const vcl::TLabel*>(c)) return l->Caption();
  if (auto* b = dynamic_cast<const vcl::TButton*>(c)) return b->Caption();
  if (auto* e = dynamic_cast<const vcl::TEdit*>(c)) return e->Text();
  if (auto* r = dynamic_cast<const vcl::TRadioGroup*>(c)) return r->Caption();
  if (auto* x = dynamic_cast<const vcl::TCheckBox*>(c)) return x->Caption();
  if (auto* g = dynamic_cast<const vcl::TGroupBox*>(c)) return g->Caption();
  if (auto* s = dynamic_cast<const vcl::TSpinEdit*>(c)) return s->Text();
  return {};
}

// Several entries share a corner on purpose: Image50, Button17 and the 233 by 281 cover Image64
// all start at 560,152, so the cover spans x 560 to 792 and y 152 to 432.
TEST(Window, LayoutSpotChecks) {
  // Auto-sized labels take their size from the text when shown; their width
  // and height are not checked here.
  const Place places[] = {
      {"Edit1", 8, 8, 49, 27, "", -19, 46},
      {"Image24", 56, 47, 55, 73, nullptr, -12, -1},
      {"Image28", 544, 47, 55, 73, nullptr, -12, -1},
      {"Button31", 440, 152, 113, 41, "わりきれるわり算", -12, 35},
      {"Button29", 440, 200, 113, 41, "あまりのあるわり算", -12, 1},
      {"Button30", 440, 248, 113, 41, "むずかしい問題だけ", -12, 34},
      {"RadioGroup1", 440, 296, 113, 137, "問題数", -19, 36},
      {"Label18", 440, 440, -1, -1,
       "キーボードの数字キーからも入力できます。消すときはＣのキーです。", -12, -1},
      {"Image50", 560, 152, 73, 65, nullptr, -12, -1},
      {"Image41", 560, 368, 73, 65, nullptr, -12, -1},
      {"Image62", 640, 368, 153, 65, nullptr, -12, -1},
      {"Image42", 472, 528, 73, 65, nullptr, -12, -1},
      {"Image61", 544, 600, 73, 65, nullptr, -12, -1},
      {"Image63", 624, 600, 153, 65, nullptr, -12, -1},
      {"Image43", 48, 368, 73, 65, nullptr, -12, -1},
      {"Image64", 560, 152, 233, 281, nullptr, -12, -1},
      {"Button17", 560, 152, 73, 65, "7", -48, -1},
      {"Button28", 640, 368, 153, 65, "C", -48, -1},
      {"Image1", 688, 8, 100, 100, nullptr, -12, -1},
      {"Image2", 696, 8, 100, 100, nullptr, -12, -1},
      {"Label12", 688, 96, -1, -1, "", -12, -1},
      {"Label13", 720, 112, -1, -1, "Label13", -12, -1},
      {"Label15", 440, 544, -1, -1, "Label15", -21, -1},
      {"Edit4", 592, 632, 57, 20, "Edit4", -12, 39},
      {"Edit6", 528, 472, 41, 20, "Edit6", -12, 41},
      {"Button33", 232, 408, 75, 25, "答え合わせ", -12, 43},
      {"Label20", 696, 664, -1, -1, "(Original CG by TOPURA)", -12, -1},
      {"GroupBox1", 40, 112, 161, 137, "GroupBox1", -12, 2},
      {"CheckBox10", 96, 80, 49, 17, "０の段", -12, 9},
      {"CheckBox11", 16, 112, 49, 17, "全部", -12, 10},
      {"Button8", 80, 104, 65, 25, "クリア", -12, 11},
      {"CheckBox12", 208, 128, 73, 17, "名前欄", -16, 3},
      {"Button3", 288, 128, 105, 33, "ＰＲＩＮＴＥＲ設定", -12, 9},
      {"Button4", 40, 304, 153, 41, "かけ算九九逆８１題", -12, 13},
      {"Button27", 328, 368, 75, 25, "問題余りなし", -12, 17},
      {"SpinEdit1", 352, 264, 40, 21, "33", -12, 21},
      {"SpinEdit4", 352, 336, 40, 21, "8", -12, 24},
      {"Label4", 280, 344, -1, -1, "横文字数(YO)", -12, -1},
  };
  TForm1 form;
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    auto* control = dynamic_cast<vcl::TControl*>(form.FindComponent(p.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Left(), p.left);
    EXPECT_EQ(control->Top(), p.top);
    if (p.width >= 0) {
      EXPECT_EQ(control->Width(), p.width);
      EXPECT_EQ(control->Height(), p.height);
    }
    if (p.text) {
      EXPECT_EQ(textOf(control), p.text);
    }
    // Every placed control, whatever its kind, must carry a white font; only the height varies
    // from entry to entry.
    EXPECT_EQ(control->Font().Height(), p.fontHeight);
    EXPECT_EQ(control->Font().Color(), vcl::clWhite);
    if (auto* windowed = dynamic_cast<vcl::TWinControl*>(control)) {
      EXPECT_EQ(windowed->TabOrder(), p.tabOrder);
    }
  }
  // The keypad's digit keys use the digit font while the clear key keeps the proportional Gothic
  // font.
  EXPECT_EQ(form.Button17.Font().Name(), vcl::FontDigits);
  EXPECT_EQ(form.Button28.Font().Name(), vcl::FontPGothic);
  EXPECT_EQ(form.Label5.Font().Name(), vcl::FontDigits);
  EXPECT_TRUE(form.Image1.Stretch());
  EXPECT_FALSE(form.Image24.Stretch());
  EXPECT_TRUE(form.Button9.DragCursor());
  EXPECT_FALSE(form.Button5.DragCursor());
  // The row boxes and the clear button live inside the group box, while the name-field box sits on
  // the form itself.
  EXPECT_EQ(form.CheckBox1.Parent(), &form.GroupBox1);
  EXPECT_EQ(form.Button8.Parent(), &form.GroupBox1);
  EXPECT_EQ(form.CheckBox12.Parent(), &form);
  // Both timers start enabled at 100 ms.
  EXPECT_EQ(form.Timer1.Interval, 100);
  EXPECT_EQ(form.Timer2.Interval, 100);
  EXPECT_TRUE(form.Timer1.Enabled && form.Timer2.Enabled);
}

// Image64 must stack above all eleven key images, so a press lands on the cover and the keys
// underneath never receive it.
TEST(Window, CoverLiesAboveTheKeysAndOkLabelAboveItsPicture) {
  TForm1 form;
  for (vcl::TImage* key :
       {&form.Image41, &form.Image44, &form.Image45, &form.Image46, &form.Image47, &form.Image48,
        &form.Image49, &form.Image50, &form.Image51, &form.Image52, &form.Image62}) {
    EXPECT_GT(stackIndex(form.Image64), stackIndex(*key)) << key->Name();
  }
  // Label12 sits at 688,96, inside Image1's 100 by 100 square from 688,8, so it must stack above
  // the picture to be seen.
  EXPECT_GT(stackIndex(form.Label12), stackIndex(form.Image1));
  // So a press anywhere on the keypad finds the cover, never a key.
  for (auto [x, y] : {std::pair{560, 152}, {600, 190}, {792, 432}, {700, 400}}) {
    EXPECT_EQ(form.ControlAtClientPoint(x, y), &form.Image64) << x << "," << y;
  }
}

// Checks which components have handlers: every button, spin edit and timer has one, every check
// box but the two sheet options has one, and among the images only the eleven keys have any.
TEST(Window, EveryHandlerIsBound) {
  TForm1 form;
  for (vcl::TComponent* c : form.Components()) {
    SCOPED_TRACE(c->Name());
    if (auto* button = dynamic_cast<vcl::TButton*>(c)) {
      EXPECT_TRUE(button->OnClick);
    } else if (auto* spin = dynamic_cast<vcl::TSpinEdit*>(c)) {
      EXPECT_TRUE(spin->OnChange);
    } else if (auto* timer = dynamic_cast<vcl::TTimer*>(c)) {
      EXPECT_TRUE(timer->OnTimer);
    } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(c)) {
      // The two sheet options are only read.
      EXPECT_EQ(static_cast<bool>(box->OnClick),
                box != &form.CheckBox12 && box != &form.CheckBox13);
    }
    // This is a separate test from the chain above, so every image is checked for all three mouse
    // events: the keys must have click, down and up bound, and any other image none of them.
    if (auto* image = dynamic_cast<vcl::TImage*>(c)) {
      static const std::vector<std::string> keys = {"Image41", "Image44", "Image45", "Image46",
                                                    "Image47", "Image48", "Image49", "Image50",
                                                    "Image51", "Image52", "Image62"};
      const bool key = std::find(keys.begin(), keys.end(), c->Name()) != keys.end();
      EXPECT_EQ(static_cast<bool>(image->OnClick), key);
      // Down and up are checked apart from the click, since a key needs both to respond to a press
      // as well as to a completed click.
      EXPECT_EQ(static_cast<bool>(image->OnMouseDown), key);
      EXPECT_EQ(static_cast<bool>(image->OnMouseUp), key);
    }
  }
}

}  // namespace
