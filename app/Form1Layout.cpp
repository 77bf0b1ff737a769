// The window layout as data: one row per control with its place, size, text,
// font, starting visibility and tab order. Controls stack in the order they
// are declared in the form, so a later control lies above an earlier one
// (the keypad cover above the keys, "ちがうよ" above its picture).
#include <string_view>

#include "app/Form1.h"
#include "vcl/FontNames.h"

namespace app {
namespace {

using vcl::clGreen;
using vcl::clWhite;
using vcl::FontDigits;
using vcl::FontPGothic;

// A face name and a height, kept together so that applyRow can pass both to a control's font; each
// Row holds one by value.
struct FontSpec {
  const char* name;
  int height;  // negative: character height in pixels
};

// This matches the -12 that applyLayout gives the window itself, and it is the default for any row
// that names no font.
constexpr FontSpec WindowFont{FontPGothic, -12};
constexpr FontSpec PGothic16{FontPGothic, -16};
constexpr FontSpec PGothic19{FontPGothic, -19};
constexpr FontSpec PGothic21{FontPGothic, -21};
constexpr FontSpec PGothic48{FontPGothic, -48};
// The keypad digit buttons use this; Label5 uses Digits72.
constexpr FontSpec Digits48{FontDigits, -48};
constexpr FontSpec Digits72{FontDigits, -72};

// These are bits combined with |, and applyRow tests each one with &. Hidden is zero, so it only
// means that Shown is absent: Hidden | Checked is the same as Checked alone.
enum Flag : unsigned {
  Hidden = 0,
  Shown = 1u << 0,
  Stretch = 1u << 1,    // picture scaled to the control
  Checked = 1u << 2,    // check box ticked
  Fixed = 1u << 3,      // label keeps its size instead of fitting its text
  DragCursor = 1u << 4, // button shows the drag cursor
};

// Holds one control's settings. The fields with defaults can be left off the end of a brace
// initialiser, so {"Image53", 480, 536, 73, 65, ""} gives a hidden control in the window font,
// with tab order -1 and no parent.
struct Row {
  std::string_view name;
  int left, top, width, height;
  std::string_view text;  // caption, text or spin value
  unsigned flags = Hidden;
  FontSpec font = WindowFont;
  // This value goes to SetTabOrder unchanged, and only for windowed controls; nothing here
  // interprets -1.
  int tabOrder = -1;
  // When empty, the control stays on the window where applyLayout put it. Otherwise it is the
  // component name of the new parent, and left and top then count within that parent, so CheckBox1
  // sits 16,16 inside GroupBox1.
  std::string_view parent = {};
};

// clang-format off
constexpr Row Layout[] = {
  // Problem display
  {"Edit1",    8,   8,  49, 27, "",       Shown, PGothic19, 46},
  {"Image24",  56,  47, 55, 73, "",       Shown},
  {"Image25",  112, 47, 55, 73, "",       Shown},
  {"Label6",   176, 56, 0,  0,  "Label6", Hidden},
  {"Image26",  240, 47, 55, 73, "",       Shown},
  {"Label8",   304, 56, 0,  0,  "Label8", Hidden},
  {"Image27",  388, 47, 55, 73, "",       Shown},
  {"Label10",  464, 56, 0,  0,  "",       Shown},
  {"Image28",  544, 47, 55, 73, "",       Shown},
  {"Label5",   56,  48, 0,  0,  "8",      Hidden, Digits72},
  {"Label7",   248, 48, 0,  0,  "Label7", Hidden},
  {"Label9",   392, 48, 0,  0,  "Label9", Hidden},
  {"Label11",  544, 48, 0,  0,  "",       Hidden},

  // Drill choice
  {"Button31",    440, 152, 113, 41,  "わりきれるわり算",   Shown, WindowFont, 35},
  {"Button29",    440, 200, 113, 41,  "あまりのあるわり算", Shown, WindowFont, 1},
  {"Button30",    440, 248, 113, 41,  "むずかしい問題だけ", Shown, WindowFont, 34},
  {"RadioGroup1", 440, 296, 113, 137, "問題数",             Shown, PGothic19, 36},
  {"Label18",     440, 440, 354, 12,
   "キーボードの数字キーからも入力できます。消すときはＣのキーです。", Shown},

  // Keypad: keys, their pressed twins, the scratch picture, the cover
  {"Image50", 560, 152, 73,  65, "", Shown},
  {"Image51", 640, 152, 73,  65, "", Shown},
  {"Image52", 720, 152, 73,  65, "", Shown},
  {"Image47", 560, 224, 73,  65, "", Shown},
  {"Image48", 640, 224, 73,  65, "", Shown},
  {"Image49", 720, 224, 73,  65, "", Shown},
  {"Image44", 560, 296, 73,  65, "", Shown},
  {"Image45", 640, 296, 73,  65, "", Shown},
  {"Image46", 720, 296, 73,  65, "", Shown},
  {"Image41", 560, 368, 73,  65, "", Shown},
  {"Image62", 640, 368, 153, 65, "", Shown},
  {"Image53", 480, 536, 73,  65, ""},
  {"Image54", 488, 544, 73,  65, ""},
  {"Image55", 496, 552, 73,  65, ""},
  {"Image56", 504, 560, 73,  65, ""},
  {"Image57", 512, 568, 73,  65, ""},
  {"Image58", 520, 576, 73,  65, ""},
  {"Image59", 528, 584, 73,  65, ""},
  {"Image60", 536, 592, 73,  65, ""},
  {"Image61", 544, 600, 73,  65, ""},
  {"Image42", 472, 528, 73,  65, ""},
  {"Image63", 624, 600, 153, 65, ""},
  {"Image43", 48,  368, 73,  65, ""},
  {"Image64", 560, 152, 233, 281, "", Shown},
  {"Button17", 560, 152, 73,  65, "7", Hidden, Digits48},
  {"Button18", 640, 152, 73,  65, "8", Hidden, Digits48},
  {"Button19", 720, 152, 73,  65, "9", Hidden, Digits48},
  {"Button20", 560, 224, 73,  65, "4", Hidden, Digits48},
  {"Button21", 640, 224, 73,  65, "5", Hidden, Digits48},
  {"Button22", 720, 224, 73,  65, "6", Hidden, Digits48},
  {"Button23", 560, 296, 73,  65, "1", Hidden, Digits48},
  {"Button24", 640, 296, 73,  65, "2", Hidden, Digits48},
  {"Button25", 720, 296, 73,  65, "3", Hidden, Digits48},
  {"Button26", 560, 368, 73,  65, "0", Hidden, Digits48},
  {"Button28", 640, 368, 153, 65, "C", Hidden, PGothic48},

  // Feedback and the picture holders
  {"Image1",  688, 8,   100, 100, "", Hidden | Stretch},
  {"Image2",  696, 8,   100, 100, "", Hidden | Stretch},
  {"Label12", 688, 96,  0,   0,   "", Hidden},
  {"Label13", 720, 112, 0,   0,   "Label13", Hidden},
  {"Image3",  8,   400, 81, 81, "", Hidden | Stretch},
  {"Image4",  16,  480, 81, 81, "", Hidden | Stretch},
  {"Image5",  24,  480, 81, 81, "", Hidden | Stretch},
  {"Image6",  32,  480, 81, 81, "", Hidden | Stretch},
  {"Image7",  40,  480, 81, 81, "", Hidden | Stretch},
  {"Image8",  48,  480, 81, 81, "", Hidden | Stretch},
  {"Image9",  56,  480, 81, 81, "", Hidden | Stretch},
  {"Image10", 64,  480, 81, 81, "", Hidden | Stretch},
  {"Image39", 72,  480, 81, 81, "", Hidden | Stretch},
  {"Image29", 80,  480, 81, 81, "", Hidden | Stretch},
  {"Image30", 88,  480, 81, 81, "", Hidden | Stretch},
  {"Image31", 96,  480, 81, 81, "", Hidden | Stretch},
  {"Image32", 104, 480, 81, 81, "", Hidden | Stretch},
  {"Image33", 112, 480, 81, 81, "", Hidden | Stretch},
  {"Image34", 120, 480, 81, 81, "", Hidden | Stretch},
  {"Image35", 128, 480, 81, 81, "", Hidden | Stretch},
  {"Image36", 136, 480, 81, 81, "", Hidden | Stretch},
  {"Image37", 144, 480, 81, 81, "", Hidden | Stretch},
  {"Image38", 152, 480, 81, 81, "", Hidden | Stretch},
  {"Image40", 160, 480, 81, 81, "", Hidden | Stretch},
  {"Image12", 8,   632, 25, 22, ""},
  {"Image13", 40,  632, 33, 22, ""},
  {"Image22", 544, 607, 55, 73, ""},
  {"Image11", 40,  608, 55, 73, ""},
  {"Image14", 96,  607, 55, 73, ""},
  {"Image15", 152, 607, 55, 73, ""},
  {"Image16", 208, 607, 55, 73, ""},
  {"Image17", 264, 607, 55, 73, ""},
  {"Image18", 320, 607, 55, 73, ""},
  {"Image19", 376, 607, 55, 73, ""},
  {"Image20", 416, 607, 55, 73, ""},
  {"Image21", 488, 607, 55, 73, ""},
  {"Image23", 688, 607, 55, 73, ""},

  // Results and clock
  {"Label15", 440, 544, 0,  0,  "Label15", Hidden, PGothic21},
  {"Edit2",   592, 536, 57, 20, "Edit2",   Hidden, WindowFont, 37},
  {"Label16", 440, 592, 0,  0,  "Label16", Hidden, PGothic21},
  {"Edit3",   592, 584, 57, 20, "Edit3",   Hidden, WindowFont, 38},
  {"Label17", 440, 632, 0,  0,  "Label17", Hidden, PGothic21},
  {"Edit4",   592, 632, 57, 20, "Edit4",   Hidden, WindowFont, 39},
  {"Edit5",   432, 472, 41, 20, "Edit5",   Hidden, WindowFont, 40},
  {"Label14", 480, 472, 0,  0,  "Label14", Hidden},
  {"Edit6",   528, 472, 41, 20, "Edit6",   Hidden, WindowFont, 41},
  {"Label19", 576, 472, 0,  0,  "Label19", Hidden},

  // Steps and credit
  {"Button32", 232, 376, 75,  25, "問題表示",   Hidden, WindowFont, 42},
  {"Button33", 232, 408, 75,  25, "答え合わせ", Hidden, WindowFont, 43},
  {"Button34", 232, 440, 75,  25, "Button34",   Hidden, WindowFont, 44},
  {"Label20",  696, 664, 120, 12, "(Original CG by TOPURA)", Shown},

  // Worksheet panel
  {"GroupBox1",  40,  112, 161, 137, "GroupBox1", Hidden, WindowFont, 2},
  {"CheckBox1",  16,  16,  49, 17, "１の段", Shown | Checked, WindowFont, 0, "GroupBox1"},
  {"CheckBox2",  16,  32,  49, 17, "２の段", Shown | Checked, WindowFont, 1, "GroupBox1"},
  {"CheckBox3",  16,  48,  49, 17, "３の段", Shown | Checked, WindowFont, 2, "GroupBox1"},
  {"CheckBox4",  16,  64,  49, 17, "４の段", Shown | Checked, WindowFont, 3, "GroupBox1"},
  {"CheckBox5",  16,  80,  49, 17, "５の段", Shown | Checked, WindowFont, 4, "GroupBox1"},
  {"CheckBox6",  96,  16,  49, 17, "６の段", Shown | Checked, WindowFont, 5, "GroupBox1"},
  {"CheckBox7",  96,  32,  49, 17, "７の段", Shown | Checked, WindowFont, 6, "GroupBox1"},
  {"CheckBox8",  96,  48,  49, 17, "８の段", Shown | Checked, WindowFont, 7, "GroupBox1"},
  {"CheckBox9",  96,  64,  49, 17, "９の段", Shown | Checked, WindowFont, 8, "GroupBox1"},
  {"CheckBox10", 96,  80,  49, 17, "０の段", Shown | Checked, WindowFont, 9, "GroupBox1"},
  {"CheckBox11", 16,  112, 49, 17, "全部",   Shown | Checked, WindowFont, 10, "GroupBox1"},
  {"Button8",    80,  104, 65, 25, "クリア", Shown, WindowFont, 11, "GroupBox1"},
  {"CheckBox12", 208, 128, 73, 17, "名前欄", Hidden | Checked, PGothic16, 3},
  {"CheckBox13", 208, 152, 73, 17, "答え",   Hidden, PGothic16, 4},
  {"Button1",  208, 232, 73,  25, "ＰＲＩＮＴ準備",   Hidden, WindowFont, 5},
  {"Button2",  208, 264, 73,  25, "ＰＲＩＮＴ実行１", Hidden, WindowFont, 6},
  {"Button11", 208, 296, 73,  25, "PRINT実行２",      Hidden, WindowFont, 7},
  {"Button15", 208, 328, 73,  25, "PRINT実行３",      Hidden, WindowFont, 8},
  {"Button3",  288, 128, 105, 33, "ＰＲＩＮＴＥＲ設定", Hidden, WindowFont, 9},
  {"Button9",  40,  128, 153, 41, "余りのないわり算９０題",   Hidden | DragCursor, WindowFont, 10},
  {"Button7",  40,  184, 153, 41, "余りのあるわり算１００題", Hidden | DragCursor, WindowFont, 11},
  {"Button10", 40,  240, 153, 41, "難しいのだけ１００題",     Hidden | DragCursor, WindowFont, 12},
  {"Button4",  40,  304, 153, 41, "かけ算九九逆８１題",       Hidden | DragCursor, WindowFont, 13},
  {"Button5",  208, 168, 73,  25, "問題作成",     Hidden, WindowFont, 14},
  {"Button12", 208, 200, 73,  25, "問題０なし",   Hidden, WindowFont, 15},
  {"Button13", 320, 168, 73,  25, "問題余りあり", Hidden, WindowFont, 16},
  {"Button27", 328, 368, 75,  25, "問題余りなし", Hidden, WindowFont, 17},
  {"Button14", 288, 200, 49,  25, "問題難",       Hidden, WindowFont, 18},
  {"Button6",  288, 232, 97,  25, "問題列撹拌",   Hidden, WindowFont, 19},
  {"Button16", 344, 200, 49,  25, "難撹拌",       Hidden, WindowFont, 20},
  {"SpinEdit1", 352, 264, 40, 21, "33", Hidden, WindowFont, 21},
  {"SpinEdit2", 352, 288, 40, 21, "3",  Hidden, WindowFont, 22},
  {"SpinEdit3", 352, 312, 40, 21, "1",  Hidden, WindowFont, 23},
  {"SpinEdit4", 352, 336, 40, 21, "8",  Hidden, WindowFont, 24},
  {"Label1", 304, 264, 0, 0, "行数(G)",      Hidden},
  {"Label2", 304, 288, 0, 0, "列数(L)",      Hidden},
  {"Label3", 280, 312, 0, 0, "縦文字数(TA)", Hidden},
  {"Label4", 280, 344, 0, 0, "横文字数(YO)", Hidden},
};
// clang-format on

const std::vector<std::string> ProblemCountItems = {"１０題", "２０題", "５０題", "１００題"};

// Finds the control by its component name and applies the common settings in a fixed order:
// parent, bounds, visibility, font, colours, tab order. It then applies the settings for that kind
// of control through a chain of casts in which only the first match runs.
void applyRow(vcl::TForm& form, const Row& row) {
  auto* control = dynamic_cast<vcl::TControl*>(form.FindComponent(std::string(row.name)));
  // A name that is not a component, or not a control, is skipped without any error, so a misspelt
  // row changes nothing.
  if (!control) return;
  // row.text is a view; this makes one std::string for whichever setter below takes it.
  const std::string text(row.text);
  // The parent is set before SetBounds, so the coordinates in the row are placed within the new
  // parent.
  if (!row.parent.empty())
    control->SetParent(dynamic_cast<vcl::TWinControl*>(form.FindComponent(std::string(row.parent))));
  control->SetBounds(row.left, row.top, row.width, row.height);
  // Only the Shown bit is tested, and the masked value converts to bool; any other bits in flags
  // leave visibility alone.
  control->SetVisible(row.flags & Shown);
  control->Font().SetName(row.font.name);
  control->Font().SetHeight(row.font.height);
  // The Row has no colour field, so every listed control gets white text on green, the same as the
  // window.
  control->Font().SetColor(clWhite);
  control->SetColor(clGreen);
  // Images and labels are not windowed controls, so they take no tab order. For the others, the
  // numbers are only meaningful among siblings, which is why the check boxes restart at 0 inside
  // GroupBox1.
  if (auto* w = dynamic_cast<vcl::TWinControl*>(control)) w->SetTabOrder(row.tabOrder);

  // A control that matches none of these kinds keeps only the common settings above.
  if (auto* image = dynamic_cast<vcl::TImage*>(control)) {
    image->SetStretch(row.flags & Stretch);
  } else if (auto* label = dynamic_cast<vcl::TLabel*>(control)) {
    label->SetCaption(text);
    // The label fits its text unless Fixed is set. That is why label rows can give 0 as width and
    // height.
    label->SetAutoSize(!(row.flags & Fixed));
  } else if (auto* button = dynamic_cast<vcl::TButton*>(control)) {
    button->SetCaption(text);
    // Of the rows in Layout, only the four preset buttons (Button9, Button7, Button10 and Button4)
    // carry DragCursor.
    button->SetDragCursor(row.flags & DragCursor);
  } else if (auto* edit = dynamic_cast<vcl::TEdit*>(control)) {
    edit->SetText(text);
  } else if (auto* radio = dynamic_cast<vcl::TRadioGroup*>(control)) {
    radio->SetCaption(text);
    // Every radio group gets the four problem counts regardless of its row. Index 3 then selects
    // the fourth item, "１００題", as the starting choice.
    radio->SetItems(ProblemCountItems);
    radio->SetItemIndex(3);
  } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(control)) {
    box->SetCaption(text);
    box->SetChecked(row.flags & Checked);  // handlers are bound afterwards
  } else if (auto* group = dynamic_cast<vcl::TGroupBox*>(control)) {
    group->SetCaption(text);
  } else if (auto* spin = dynamic_cast<vcl::TSpinEdit*>(control)) {
    // The starting value arrives as text, for example "33" for SpinEdit1.
    spin->SetText(text);
  }
}

}  // namespace

// Sets up the window, then attaches every control to it, then applies the Layout rows in order,
// and finally sets the timers and the drawing surface. The order matters: a parent named by a row
// replaces the window only because the rows come after the attaching loop.
void TForm1::applyLayout() {
  SetCaption("ドリモ ver 1.0");
  SetBounds(0, 0, ClientWidthPx, ClientHeightPx);
  SetColor(clGreen);
  Font().SetName(FontPGothic);
  Font().SetHeight(-12);
  Font().SetColor(clWhite);
  // With this set, the window sees each key before the focused control does, which is how
  // FormKeyPress can turn digit keys into answer entry.
  KeyPreview = true;

  // Every control lies directly on the window unless its row names a parent.
  for (vcl::TComponent* c : Components())
    if (auto* control = dynamic_cast<vcl::TControl*>(c)) control->SetParent(this);
  // The rows are applied in array order. A row that names a parent finds it by name, so that
  // parent only has to exist as a component. Running the attaching loop after this line would put
  // the worksheet check boxes back on the window.
  for (const Row& row : Layout) applyRow(*this, row);

  // Both timers tick every 100 milliseconds.
  Timer1.Interval = 100;
  Timer1.Spaced = true;  // the advance delay is counted in its ticks
  Timer2.Interval = 100;

  // The window's own drawing surface draws with the window's colour and font.
  Canvas.Brush.Color = clGreen;
  // Lines on the drawing surface are black, while its text stays white on green.
  Canvas.Pen.Color = vcl::clBlack;
  Canvas.Font.SetName(FontPGothic);
  Canvas.Font.SetHeight(-12);
  Canvas.Font.SetColor(clWhite);
}

}  // namespace app
