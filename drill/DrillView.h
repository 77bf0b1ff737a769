// The part of the main window a drill works on: the problem row, the keypad,
// the feedback and result controls, the picture holders, the window's own
// canvas and the drill's state. The form builds one over its own members, so
// the drill code never sees the form itself.
#pragma once

#include <array>

#include "core/DrillState.h"
#include "core/Problem.h"
#include "core/Random.h"
#include "drill/DrillEvents.h"
#include "vcl/Canvas.h"
#include "vcl/Controls.h"

namespace drill {

inline constexpr int KeyCount = 11;     // ten digits and C
inline constexpr int RewardCount = 19;  // reward pictures to draw from

struct DrillView {
  // --- State ---------------------------------------------------------------
  core::ProblemTables& Tables;
  core::DrillState& Drill;
  core::Random& Rng;
  vcl::TCanvas& Canvas;  // the window's own drawing surface: the progress log
  DrillEvents& Events;   // told what happens, for the learning record

  // --- Drill choice --------------------------------------------------------
  vcl::TRadioGroup& RadioGroup1;  // number of problems

  // --- Problem row ---------------------------------------------------------
  vcl::TEdit& Edit1;     // number of the problem on screen
  vcl::TImage& Image24;  // dividend, tens cell
  vcl::TImage& Image25;  // dividend, ones cell
  vcl::TLabel& Label6;   // "÷"
  vcl::TImage& Image26;  // divisor cell
  vcl::TLabel& Label8;   // "＝"
  vcl::TImage& Image27;  // quotient cell
  vcl::TLabel& Label10;  // remainder sign "…"
  vcl::TImage& Image28;  // remainder cell

  // --- Glyph holders -------------------------------------------------------
  std::array<vcl::TImage*, 10> DigitGlyphs;  // index = digit: Image22, Image11, Image14…Image21
  vcl::TImage& Image23;                      // blank glyph

  // --- Keypad --------------------------------------------------------------
  std::array<vcl::TButton*, KeyCount> EntryButtons;  // Button17…Button26, Button28
  std::array<vcl::TImage*, KeyCount> KeyPictures;    // Image41, Image44…Image52, Image62
  vcl::TImage& Image64;                              // keypad cover

  // --- Feedback ------------------------------------------------------------
  vcl::TImage& Image1;                            // wrong-answer picture on show
  vcl::TImage& Image2;                            // reward picture on show
  vcl::TLabel& Label12;                           // "ちがうよ"
  vcl::TLabel& Label13;                           // "ＯＫ!"
  vcl::TImage& Image3;                            // wrong-answer picture holder
  std::array<vcl::TImage*, RewardCount> Rewards;  // in drawing order: Image4…Image10, Image39,
                                                  // Image29…Image38, Image40
  vcl::TImage& Image12;                           // log mark: right at the first try
  vcl::TImage& Image13;                           // log mark: missed

  // --- Results and clock ---------------------------------------------------
  vcl::TLabel& Label15;  // "１回で正解した数　"
  vcl::TEdit& Edit2;     // first-try count
  vcl::TLabel& Label16;  // "まちがった回数　"
  vcl::TEdit& Edit3;     // wrong answers
  vcl::TLabel& Label17;  // "１発正解の割合　"
  vcl::TEdit& Edit4;     // first-try rate
  vcl::TEdit& Edit5;     // minutes
  vcl::TLabel& Label14;  // "分"
  vcl::TEdit& Edit6;     // seconds
  vcl::TLabel& Label19;  // "秒"
};

// The problem on screen, or nullptr while there is none: before the first
// drill, and for any number that would lie outside the working table.
core::TProblem* currentProblem(DrillView& view);

// The picture of a glyph holder for a digit 0–9; the blank glyph for
// anything else, so that odd data never reaches past the holders.
const vcl::TPicture& glyphPicture(const DrillView& view, int digit);
const vcl::TPicture& blankGlyph(const DrillView& view);

// Counters that a pupil can drive up without end stop at the top instead of
// overflowing.
void countUp(std::int32_t& counter);

}  // namespace drill
