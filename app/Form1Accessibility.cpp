// What a screen reader says of the window, as one table: every control a
// pupil meets during a drill, its role and its name. The digit pictures are
// read as the digits they show, the problem row as one line of text
// ("17 ÷ 5 ＝"), the keys as buttons that a press clicks like a mouse. After
// the table come the lines of the progress log, which the window paints on
// its canvas, each with its mark in words.
#include <string_view>

#include "app/Form1.h"
#include "drill/ProgressLog.h"

namespace app {
namespace {

using vcl::TAccessRole;

enum class Says {
  Name,       // the name in the table
  Caption,    // the label's caption
  Digit,      // the name, then the digit the picture shows
  Remainder,  // as Digit, and there only for a problem with a remainder
  Problem,    // the problem row: dividend, ÷, divisor, ＝
  Windowed,   // the name, given to a windowed control's widget
};

struct AccessRow {
  std::string_view control;
  TAccessRole role;
  Says says;
  std::string_view name = {};
};

// clang-format off
constexpr AccessRow Accessibility[] = {
  // Problem display
  {"Edit1",   TAccessRole::StaticText, Says::Windowed, "問題の番号"},
  {"Image24", TAccessRole::StaticText, Says::Problem},
  {"Image27", TAccessRole::StaticText, Says::Digit, "答え"},
  {"Image28", TAccessRole::StaticText, Says::Remainder, "あまり"},

  // Drill choice: the keyboard hint
  {"Label18", TAccessRole::StaticText, Says::Caption},

  // Keypad
  {"Image50", TAccessRole::Button, Says::Name, "7"},
  {"Image51", TAccessRole::Button, Says::Name, "8"},
  {"Image52", TAccessRole::Button, Says::Name, "9"},
  {"Image47", TAccessRole::Button, Says::Name, "4"},
  {"Image48", TAccessRole::Button, Says::Name, "5"},
  {"Image49", TAccessRole::Button, Says::Name, "6"},
  {"Image44", TAccessRole::Button, Says::Name, "1"},
  {"Image45", TAccessRole::Button, Says::Name, "2"},
  {"Image46", TAccessRole::Button, Says::Name, "3"},
  {"Image41", TAccessRole::Button, Says::Name, "0"},
  {"Image62", TAccessRole::Button, Says::Name, "消す"},

  // Feedback
  {"Label12", TAccessRole::StaticText, Says::Caption},
  {"Label13", TAccessRole::StaticText, Says::Caption},

  // Results and clock
  {"Label15", TAccessRole::StaticText, Says::Caption},
  {"Edit2",   TAccessRole::StaticText, Says::Windowed, "１回で正解した数"},
  {"Label16", TAccessRole::StaticText, Says::Caption},
  {"Edit3",   TAccessRole::StaticText, Says::Windowed, "まちがった回数"},
  {"Label17", TAccessRole::StaticText, Says::Caption},
  {"Edit4",   TAccessRole::StaticText, Says::Windowed, "１発正解の割合"},
  {"Edit5",   TAccessRole::StaticText, Says::Windowed, "かかった時間（分）"},
  {"Label14", TAccessRole::StaticText, Says::Caption},
  {"Edit6",   TAccessRole::StaticText, Says::Windowed, "かかった時間（秒）"},
  {"Label19", TAccessRole::StaticText, Says::Caption},
};
// clang-format on

// The digit a cell shows: the glyph holder that holds the very same picture.
std::string digitShown(const TForm1& form, const vcl::TImage& cell) {
  const TImage* const glyphs[] = {&form.Image22, &form.Image11, &form.Image14, &form.Image15,
                                  &form.Image16, &form.Image17, &form.Image18, &form.Image19,
                                  &form.Image20, &form.Image21};
  if (cell.Picture().Empty()) return {};
  for (int digit = 0; digit < 10; ++digit)
    if (cell.Picture() == glyphs[digit]->Picture()) return std::to_string(digit);
  return {};
}

// An even drill never shows a remainder: its blank cell is not there for the
// pupil. The cell counts while the problem on screen has a remainder, or
// while it shows a digit.
bool remainderCellInUse(const TForm1& form) {
  const core::DrillState& drill = form.Drill;
  if (!digitShown(form, form.Image28).empty()) return true;
  if (drill.CurrentNo < 1 || drill.CurrentNo > core::ProblemsSize || core::drillOver(drill))
    return false;
  return form.Tables.Problems[static_cast<std::size_t>(drill.CurrentNo - 1)].Remainder > 0;
}

std::string shownCaption(const vcl::TLabel& label) {
  return label.Visible() ? label.Caption() : std::string();
}

std::string problemText(const TForm1& form) {
  std::string text = digitShown(form, form.Image24) + digitShown(form, form.Image25);
  for (const std::string& part :
       {shownCaption(form.Label6), digitShown(form, form.Image26), shownCaption(form.Label8)})
    if (!part.empty()) text += (text.empty() ? "" : " ") + part;
  return text;
}

// Visible itself and in every group it lies in; the window itself counts as
// shown, whatever the model's own flag says.
bool shownInWindow(const vcl::TControl& control) {
  for (const vcl::TControl* c = &control; c && c->Parent(); c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

// Under a picture that lies above it (the keypad cover over the keys) a
// control takes no clicks.
bool covered(const vcl::TControl& control) {
  const auto& siblings = control.Parent()->Controls();
  bool above = false;
  for (const vcl::TControl* other : siblings) {
    if (other == &control) {
      above = true;
      continue;
    }
    if (above && !other->IsWindowed() && shownInWindow(*other) && other->Left() <= control.Left() &&
        other->Top() <= control.Top() &&
        other->Left() + other->Width() >= control.Left() + control.Width() &&
        other->Top() + other->Height() >= control.Top() + control.Height())
      return true;
  }
  return false;
}

}  // namespace

std::vector<vcl::TAccessibleItem> TForm1::accessibleItems() {
  std::vector<vcl::TAccessibleItem> items;
  for (const AccessRow& row : Accessibility) {
    auto* control = dynamic_cast<vcl::TControl*>(FindComponent(std::string(row.control)));
    if (!control) continue;
    vcl::TAccessibleItem item{control,
                              row.role,
                              std::string(row.name),
                              control->ClientLeft(),
                              control->ClientTop(),
                              control->Width(),
                              control->Height(),
                              shownInWindow(*control),
                              control->Enabled() && !covered(*control),
                              {}};
    switch (row.says) {
      case Says::Name:
      case Says::Windowed:
        break;
      case Says::Caption:
        if (auto* label = dynamic_cast<const vcl::TLabel*>(control)) item.Name = label->Caption();
        break;
      case Says::Remainder:
        item.Showing = item.Showing && remainderCellInUse(*this);
        [[fallthrough]];
      case Says::Digit:
        if (auto* image = dynamic_cast<const vcl::TImage*>(control)) {
          const std::string digit = digitShown(*this, *image);
          if (!digit.empty()) item.Name += " " + digit;
        }
        break;
      case Says::Problem:
        item.Name = problemText(*this);
        // From the dividend's tens to the divisor.
        item.Width = Image26.Left() + Image26.Width() - Image24.Left();
        break;
    }
    if (row.role == TAccessRole::Button) {
      // A click in the middle of the key, as the mouse would make it.
      item.Press = [this, control] {
        const int x = control->ClientLeft() + control->Width() / 2;
        const int y = control->ClientTop() + control->Height() / 2;
        constexpr vcl::TShiftState leftButton = 1 << 3;
        MouseDown(vcl::TMouseButton::mbLeft, leftButton, x, y);
        MouseUp(vcl::TMouseButton::mbLeft, 0, x, y);
      };
    }
    items.push_back(std::move(item));
  }
  appendLogLines(items);
  return items;
}

// One item per slot of the log, there once its line is painted: from the
// mark to the next column.
void TForm1::appendLogLines(std::vector<vcl::TAccessibleItem>& items) const {
  constexpr int LineWidth = 100, LineHeight = 18;
  for (int n = 1; n <= drill::LogSlots; ++n) {
    const drill::LogSlot slot = drill::logSlot(n);
    const std::string& words = LogText[static_cast<std::size_t>(n - 1)];
    items.push_back({nullptr,
                     TAccessRole::StaticText,
                     words,
                     slot.markX,
                     slot.textY,
                     LineWidth,
                     LineHeight,
                     !words.empty(),
                     true,
                     {}});
  }
}

}  // namespace app
