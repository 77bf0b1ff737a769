// The main window: every control of the window, the program's state, and the
// event handlers. Handlers are thin; the drill, the problem lists and the
// worksheet printer do the work in their own folders.
#pragma once

#include <functional>

#include "core/DrillState.h"
#include "core/Problem.h"
#include "core/Random.h"
#include "drill/DrillView.h"
#include "drill/DueFacts.h"
#include "vcl/Forms.h"
#include "vcl/Printers.h"
#include "worksheet/WorksheetState.h"

namespace app {

using vcl::TButton;
using vcl::TCheckBox;
using vcl::TEdit;
using vcl::TGroupBox;
using vcl::TImage;
using vcl::TLabel;
using vcl::TMouseButton;
using vcl::TObject;
using vcl::TPrinterSetupDialog;
using vcl::TRadioGroup;
using vcl::TShiftState;
using vcl::TSpinEdit;
using vcl::TTimer;

// The client area: the window's outer 834 × 722 less a 4-pixel frame on
// each side and a 30-pixel title bar, as on the platform the layout was made for.
inline constexpr int ClientWidthPx = 826;
inline constexpr int ClientHeightPx = 688;

class TForm1 : public vcl::TForm {
 public:
  // Builds the window with every control from the layout table, binds the
  // events, puts the pictures in place and runs FormCreate.
  TForm1();

  // --- State ---------------------------------------------------------------
  core::ProblemTables Tables;
  core::DrillState Drill;
  core::Random Rng;
  worksheet::WorksheetState Sheet;
  vcl::TPrinter Printer;
  drill::LogWords LogText;  // the progress log in words, for a screen reader
  // Told what happens in a drill (the learning record); no one unless the
  // program sets a listener.
  drill::DrillEvents* Events = &nobody_;
  // The facts due for review in a review window (drimo --review): the drill
  // buttons then draw from them. None in the pupil's usual window.
  drill::DueFacts* Review = nullptr;

  // --- Problem display -----------------------------------------------------
  TEdit Edit1{this, "Edit1"};      // number of the problem on screen
  TImage Image24{this, "Image24"};  // dividend, tens cell
  TImage Image25{this, "Image25"};  // dividend, ones cell
  TLabel Label6{this, "Label6"};    // "÷"
  TImage Image26{this, "Image26"};  // divisor cell
  TLabel Label8{this, "Label8"};    // "＝"
  TImage Image27{this, "Image27"};  // quotient cell
  TLabel Label10{this, "Label10"};  // remainder sign "…"
  TImage Image28{this, "Image28"};  // remainder cell
  TLabel Label5{this, "Label5"};    // unused, never shown
  TLabel Label7{this, "Label7"};    // unused, never shown
  TLabel Label9{this, "Label9"};    // unused, never shown
  TLabel Label11{this, "Label11"};  // unused, never shown

  // --- Drill choice --------------------------------------------------------
  TButton Button31{this, "Button31"};            // start "わりきれるわり算"
  TButton Button29{this, "Button29"};            // start "あまりのあるわり算"
  TButton Button30{this, "Button30"};            // start "むずかしい問題だけ"
  TRadioGroup RadioGroup1{this, "RadioGroup1"};  // number of problems
  TLabel Label18{this, "Label18"};               // keyboard hint

  // --- Keypad --------------------------------------------------------------
  TImage Image50{this, "Image50"};  // key 7
  TImage Image51{this, "Image51"};  // key 8
  TImage Image52{this, "Image52"};  // key 9
  TImage Image47{this, "Image47"};  // key 4
  TImage Image48{this, "Image48"};  // key 5
  TImage Image49{this, "Image49"};  // key 6
  TImage Image44{this, "Image44"};  // key 1
  TImage Image45{this, "Image45"};  // key 2
  TImage Image46{this, "Image46"};  // key 3
  TImage Image41{this, "Image41"};  // key 0
  TImage Image62{this, "Image62"};  // key C
  TImage Image59{this, "Image59"};  // key 7 pressed
  TImage Image60{this, "Image60"};  // key 8 pressed
  TImage Image61{this, "Image61"};  // key 9 pressed
  TImage Image56{this, "Image56"};  // key 4 pressed
  TImage Image57{this, "Image57"};  // key 5 pressed
  TImage Image58{this, "Image58"};  // key 6 pressed
  TImage Image53{this, "Image53"};  // key 1 pressed
  TImage Image54{this, "Image54"};  // key 2 pressed
  TImage Image55{this, "Image55"};  // key 3 pressed
  TImage Image42{this, "Image42"};  // key 0 pressed
  TImage Image63{this, "Image63"};  // key C pressed
  TImage Image43{this, "Image43"};  // normal look of the key held down
  TImage Image64{this, "Image64"};  // keypad cover
  TButton Button17{this, "Button17"};  // digit 7 entry
  TButton Button18{this, "Button18"};  // digit 8 entry
  TButton Button19{this, "Button19"};  // digit 9 entry
  TButton Button20{this, "Button20"};  // digit 4 entry
  TButton Button21{this, "Button21"};  // digit 5 entry
  TButton Button22{this, "Button22"};  // digit 6 entry
  TButton Button23{this, "Button23"};  // digit 1 entry
  TButton Button24{this, "Button24"};  // digit 2 entry
  TButton Button25{this, "Button25"};  // digit 3 entry
  TButton Button26{this, "Button26"};  // digit 0 entry
  TButton Button28{this, "Button28"};  // C: take a digit back

  // --- Feedback ------------------------------------------------------------
  TImage Image1{this, "Image1"};    // wrong-answer picture on show
  TImage Image2{this, "Image2"};    // reward picture on show
  TLabel Label12{this, "Label12"};  // "ちがうよ"
  TLabel Label13{this, "Label13"};  // "ＯＫ!"
  TImage Image3{this, "Image3"};    // wrong-answer picture
  TImage Image4{this, "Image4"};    // reward 0: flower
  TImage Image5{this, "Image5"};    // reward 1: tomato
  TImage Image6{this, "Image6"};    // reward 2: orange
  TImage Image7{this, "Image7"};    // reward 3: apple
  TImage Image8{this, "Image8"};    // reward 4: peach
  TImage Image9{this, "Image9"};    // reward 5: grapes
  TImage Image10{this, "Image10"};  // reward 6: chestnut
  TImage Image39{this, "Image39"};  // reward 7: girl
  TImage Image29{this, "Image29"};  // reward 8: rabbit
  TImage Image30{this, "Image30"};  // reward 9: bear
  TImage Image31{this, "Image31"};  // reward 10: giraffe
  TImage Image32{this, "Image32"};  // reward 11: mushrooms
  TImage Image33{this, "Image33"};  // reward 12: crab
  TImage Image34{this, "Image34"};  // reward 13: horse
  TImage Image35{this, "Image35"};  // reward 14: cow
  TImage Image36{this, "Image36"};  // reward 15: lion
  TImage Image37{this, "Image37"};  // reward 16: chick
  TImage Image38{this, "Image38"};  // reward 17: monkey
  TImage Image40{this, "Image40"};  // reward 18: boy
  TImage Image12{this, "Image12"};  // log mark: right at the first try
  TImage Image13{this, "Image13"};  // log mark: missed
  TImage Image22{this, "Image22"};  // glyph 0
  TImage Image11{this, "Image11"};  // glyph 1
  TImage Image14{this, "Image14"};  // glyph 2
  TImage Image15{this, "Image15"};  // glyph 3
  TImage Image16{this, "Image16"};  // glyph 4
  TImage Image17{this, "Image17"};  // glyph 5
  TImage Image18{this, "Image18"};  // glyph 6
  TImage Image19{this, "Image19"};  // glyph 7
  TImage Image20{this, "Image20"};  // glyph 8
  TImage Image21{this, "Image21"};  // glyph 9
  TImage Image23{this, "Image23"};  // blank glyph

  // --- Results and clock ---------------------------------------------------
  TLabel Label15{this, "Label15"};  // "１回で正解した数　"
  TEdit Edit2{this, "Edit2"};       // first-try count
  TLabel Label16{this, "Label16"};  // "まちがった回数　"
  TEdit Edit3{this, "Edit3"};       // wrong answers
  TLabel Label17{this, "Label17"};  // "１発正解の割合　"
  TEdit Edit4{this, "Edit4"};       // first-try rate
  TEdit Edit5{this, "Edit5"};       // minutes
  TLabel Label14{this, "Label14"};  // "分"
  TEdit Edit6{this, "Edit6"};       // seconds
  TLabel Label19{this, "Label19"};  // "秒"

  // --- Steps, timers, credit -----------------------------------------------
  TButton Button32{this, "Button32"};  // step: show the next problem
  TButton Button33{this, "Button33"};  // step: check the answer
  TButton Button34{this, "Button34"};  // step: show the results
  TTimer Timer1{this, "Timer1"};       // advance delay, 100 ms
  TTimer Timer2{this, "Timer2"};       // drill clock, 100 ms
  TLabel Label20{this, "Label20"};     // credit

  // --- Worksheet panel (hidden) --------------------------------------------
  TGroupBox GroupBox1{this, "GroupBox1"};  // times-table rows
  TCheckBox CheckBox1{this, "CheckBox1"};  // row 1
  TCheckBox CheckBox2{this, "CheckBox2"};  // row 2
  TCheckBox CheckBox3{this, "CheckBox3"};  // row 3
  TCheckBox CheckBox4{this, "CheckBox4"};  // row 4
  TCheckBox CheckBox5{this, "CheckBox5"};  // row 5
  TCheckBox CheckBox6{this, "CheckBox6"};  // row 6
  TCheckBox CheckBox7{this, "CheckBox7"};  // row 7
  TCheckBox CheckBox8{this, "CheckBox8"};  // row 8
  TCheckBox CheckBox9{this, "CheckBox9"};  // row 9
  TCheckBox CheckBox10{this, "CheckBox10"};  // row 0
  TCheckBox CheckBox11{this, "CheckBox11"};  // all rows
  TButton Button8{this, "Button8"};          // untick all rows
  TCheckBox CheckBox12{this, "CheckBox12"};  // name field on question sheets
  TCheckBox CheckBox13{this, "CheckBox13"};  // print an answer sheet too
  TButton Button1{this, "Button1"};          // lay out the page
  TButton Button2{this, "Button2"};          // print fill-in multiplication sheet
  TButton Button11{this, "Button11"};        // print division sheet from Problems
  TButton Button15{this, "Button15"};        // print division sheet from HardProblems
  TButton Button3{this, "Button3"};          // printer setup
  TButton Button9{this, "Button9"};          // preset: even division, 90
  TButton Button7{this, "Button7"};          // preset: with remainder, 100
  TButton Button10{this, "Button10"};        // preset: hard list, 100
  TButton Button4{this, "Button4"};          // preset: times tables fill-in, 81
  TButton Button5{this, "Button5"};          // build multiplication list
  TButton Button12{this, "Button12"};        // build multiplication list without 0
  TButton Button13{this, "Button13"};        // build remainder list
  TButton Button27{this, "Button27"};        // build even-division list
  TButton Button14{this, "Button14"};        // build hard list
  TButton Button6{this, "Button6"};          // shuffle Problems
  TButton Button16{this, "Button16"};        // shuffle HardProblems
  TSpinEdit SpinEdit1{this, "SpinEdit1"};    // rows per page
  TSpinEdit SpinEdit2{this, "SpinEdit2"};    // columns per page
  TSpinEdit SpinEdit3{this, "SpinEdit3"};    // character lines per problem
  TSpinEdit SpinEdit4{this, "SpinEdit4"};    // character cells per problem
  TLabel Label1{this, "Label1"};             // "行数(G)"
  TLabel Label2{this, "Label2"};             // "列数(L)"
  TLabel Label3{this, "Label3"};             // "縦文字数(TA)"
  TLabel Label4{this, "Label4"};             // "横文字数(YO)"
  TPrinterSetupDialog PrinterSetupDialog1{this, "PrinterSetupDialog1"};  // printer dialog

  // --- Start-up ------------------------------------------------------------
  void FormCreate(TObject* Sender);

  // --- Drill ---------------------------------------------------------------
  void Button31Click(TObject* Sender);  // start: even division
  void Button29Click(TObject* Sender);  // start: with remainder
  void Button30Click(TObject* Sender);  // start: hard problems
  void Button32Click(TObject* Sender);  // show the next problem
  void Button33Click(TObject* Sender);  // check the answer
  void Button34Click(TObject* Sender);  // show the results
  void Timer1Timer(TObject* Sender);    // advance after a right answer
  void Timer2Timer(TObject* Sender);    // drill clock

  // --- Answer entry --------------------------------------------------------
  void FormKeyPress(TObject* Sender, char& Key);
  void Button17Click(TObject* Sender);  // 7
  void Button18Click(TObject* Sender);  // 8
  void Button19Click(TObject* Sender);  // 9
  void Button20Click(TObject* Sender);  // 4
  void Button21Click(TObject* Sender);  // 5
  void Button22Click(TObject* Sender);  // 6
  void Button23Click(TObject* Sender);  // 1
  void Button24Click(TObject* Sender);  // 2
  void Button25Click(TObject* Sender);  // 3
  void Button26Click(TObject* Sender);  // 0
  void Button28Click(TObject* Sender);  // C

#define DRIMO_KEY_HANDLERS(image)                                                          \
  void image##Click(TObject* Sender);                                                      \
  void image##MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y); \
  void image##MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  DRIMO_KEY_HANDLERS(Image41)
  DRIMO_KEY_HANDLERS(Image44)
  DRIMO_KEY_HANDLERS(Image45)
  DRIMO_KEY_HANDLERS(Image46)
  DRIMO_KEY_HANDLERS(Image47)
  DRIMO_KEY_HANDLERS(Image48)
  DRIMO_KEY_HANDLERS(Image49)
  DRIMO_KEY_HANDLERS(Image50)
  DRIMO_KEY_HANDLERS(Image51)
  DRIMO_KEY_HANDLERS(Image52)
  DRIMO_KEY_HANDLERS(Image62)
#undef DRIMO_KEY_HANDLERS

  // --- Problem lists -------------------------------------------------------
  void Button27Click(TObject* Sender);  // even-division list
  void Button13Click(TObject* Sender);  // remainder list
  void Button5Click(TObject* Sender);   // multiplication list, ticked rows
  void Button12Click(TObject* Sender);  // multiplication list without 0
  void Button14Click(TObject* Sender);  // hard list
  void Button6Click(TObject* Sender);   // shuffle Problems
  void Button16Click(TObject* Sender);  // shuffle HardProblems

  // --- Worksheets ----------------------------------------------------------
  void Button1Click(TObject* Sender);   // page layout
  void SpinEdit1Change(TObject* Sender);
  void SpinEdit2Change(TObject* Sender);
  void SpinEdit3Change(TObject* Sender);
  void SpinEdit4Change(TObject* Sender);
  void Button11Click(TObject* Sender);  // division sheets from Problems
  void Button15Click(TObject* Sender);  // division sheets from HardProblems
  void Button2Click(TObject* Sender);   // fill-in multiplication sheets
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void CheckBox3Click(TObject* Sender);
  void CheckBox4Click(TObject* Sender);
  void CheckBox5Click(TObject* Sender);
  void CheckBox6Click(TObject* Sender);
  void CheckBox7Click(TObject* Sender);
  void CheckBox8Click(TObject* Sender);
  void CheckBox9Click(TObject* Sender);
  void CheckBox10Click(TObject* Sender);
  void CheckBox11Click(TObject* Sender);  // all rows
  void Button8Click(TObject* Sender);     // untick all rows
  void Button3Click(TObject* Sender);     // printer setup
  void Button4Click(TObject* Sender);     // preset: times tables fill-in, 81
  void Button9Click(TObject* Sender);     // preset: even division, 90
  void Button7Click(TObject* Sender);     // preset: with remainder, 100
  void Button10Click(TObject* Sender);    // preset: hard list, 100

 private:
  drill::NoDrillEvents nobody_;
  void applyLayout();
  std::vector<vcl::TAccessibleItem> accessibleItems();
  void appendLogLines(std::vector<vcl::TAccessibleItem>& items) const;
  void bindEvents();
  // The controls and state the drill works on.
  drill::DrillView drillView();
  void startReview(drill::DrillKind kind, const std::function<void()>& buildList);
};

}  // namespace app
