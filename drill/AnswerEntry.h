// Answer entry: a digit or a C from the keypad or the keyboard moves the entry
// stage, fills or blanks an answer cell and runs the answer check at once.
// Before the first drill, and from the results to the next start, keys do
// nothing.
#pragma once

#include "drill/DrillView.h"

namespace drill {

// The quotient digit at stage 1, the remainder digit at stage 2; at stage 3
// nothing changes and the answer is only checked again.
void enterDigit(DrillView& view, int digit);

// Takes back the most recent digit and hides "ちがうよ".
void clearDigit(DrillView& view);

// A typed character: "0"–"9" enter a digit; "c", "C" (Caps Lock or Shift)
// and Backspace clear; every other character does nothing. Returns the
// character left for the control that has the focus: Space and Enter are
// kept from it while a drill runs, so that no button starts it afresh.
char typeCharacter(DrillView& view, char key);

// A key picture looks pushed in while the mouse button is held on it: the
// scratch picture keeps the key's normal look, the key shows its twin.
void pressKey(vcl::TImage& key, const vcl::TImage& pressedTwin, vcl::TImage& heldLook);
void releaseKey(vcl::TImage& key, const vcl::TImage& heldLook);

}  // namespace drill
