// The control layer's rules that the logic relies on.
#include <gtest/gtest.h>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

using vcl::TCheckBox;
using vcl::TCheckBoxState;

// The handler reads Checked() as it runs, so the expected {true, false} shows that the click comes
// after the new state is stored, and that setting a state the box already has runs no click.
TEST(CheckBoxTest, NewStateRunsClickInsideSetterSameStateRunsNothing) {
  vcl::TForm form("Form");
  TCheckBox box(&form, "Box");
  std::vector<bool> seen;
  box.OnClick = [&](vcl::TObject*) { seen.push_back(box.Checked()); };

  box.SetChecked(true);
  box.SetChecked(true);
  box.SetState(TCheckBoxState::cbUnchecked);
  box.SetState(TCheckBoxState::cbUnchecked);

  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(SpinEditTest, TextReadsAsWholeNumberOrZero) {
  vcl::TForm form("Form");
  vcl::TSpinEdit spin(&form, "Spin");
  // -2147483648 is written as -2147483647 - 1 because 2147483648 does not fit an int; one past the
  // largest int reads as 0, like trailing letters.
  const std::pair<const char*, int> cases[] = {
      {"33", 33},          {"-7", -7},  {" 12 ", 12}, {"", 0},   {"abc", 0},
      {"12x", 0},          {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},   {"+5", 5},
  };
  for (auto [text, value] : cases) {
    spin.SetText(text);
    EXPECT_EQ(spin.Value(), value) << '"' << text << '"';
  }
}

TEST(SpinEditTest, ChangeHandlerRunsOnlyWhenTheTextChanges) {
  vcl::TForm form("Form");
  vcl::TSpinEdit spin(&form, "Spin");
  int changes = 0;
  spin.OnChange = [&](vcl::TObject*) { ++changes; };
  spin.SetValue(5);
  spin.SetValue(5);
  spin.SetValue(6);
  EXPECT_EQ(changes, 2);
}

TEST(FontTest, SizeInPointsAt96PixelsPerInch) {
  vcl::TFont font;
  font.SetSize(36);
  // 36 points at 96 pixels per inch is 36 × 96 / 72 = 48 pixels, held as a negative height.
  EXPECT_EQ(font.Height(), -48);
  EXPECT_EQ(font.Size(), 36);
}

}  // namespace
