// The model steps alongside the form: before() notes what the step starts
// from, after() advances the model by what the step must have done and
// compares. Drill rules follow the program's behaviour; where the program
// has a free hand (keys before the first drill) the model expects nothing to
// happen at all.
#include "fuzz/Invariants.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include "fuzz/TestPrinter.h"

namespace fuzz {
namespace {

using core::TProblem;
using vcl::TCanvasOp;
using vcl::TImage;
using vcl::TPicture;

// Indexed by the RadioGroup1 item a Start event carries.
constexpr int DrillSizes[] = {10, 20, 50, 100};
// The signs the model expects in Label6, Label8 and Label10, and in log lines.
const std::string Divide = "÷";
const std::string Equals = "＝";
const std::string Ellipsis = "…";

// The area the drill start clears; the log must stay inside it.
constexpr int LogLeft = 10, LogTop = 150, LogRight = 440, LogBottom = 660;
// A log line is at most eight characters of a 12-pixel font.
constexpr int LogCharWidth = 12, LogLineHeight = 12;

// 17 divided by 3 gives "17÷3=5…2". 18 divided by 3 has no remainder, so it gives "18÷3=6".
std::string logLine(const TProblem& p) {
  std::string line = std::to_string(p.Dividend) + Divide + std::to_string(p.Divisor) + "=" +
                     std::to_string(p.Quotient);
  if (p.Remainder > 0) line += Ellipsis + std::to_string(p.Remainder);
  return line;
}

// Bytes of the form 10xxxxxx continue a UTF-8 sequence and are skipped. "17÷3=5" counts as 6
// characters even though "÷" takes two bytes.
int codepoints(const std::string& s) {
  return static_cast<int>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string describe(const TCanvasOp& op) {
  std::ostringstream out;
  static const char* names[] = {"Rectangle", "TextOut", "Draw", "Line"};
  // The kind is read as an index into names; only Rectangle also prints its far corner.
  out << names[static_cast<int>(op.kind)] << "(" << op.x1 << "," << op.y1;
  if (op.kind == TCanvasOp::Kind::Rectangle) out << "," << op.x2 << "," << op.y2;
  if (!op.text.empty()) out << ",\"" << op.text << "\"";
  out << ")";
  return out.str();
}

// After panel buttons 5, 12 and 2, the problem list need not hold divisions. panelStep then marks
// the table foreign, and checkRules skips its division check.
bool isDivisionList(int button) { return button != 5 && button != 12 && button != 2; }

}  // namespace

// The index is the digit, and index 10 is C, matching KeyC in the events.
std::array<TImage*, 11> keyPictures(app::TForm1& f) {
  return {&f.Image41, &f.Image44, &f.Image45, &f.Image46, &f.Image47, &f.Image48,
          &f.Image49, &f.Image50, &f.Image51, &f.Image52, &f.Image62};
}

// The pressed look of each key, at the same index as in keyPictures.
std::array<TImage*, 11> keyTwins(app::TForm1& f) {
  return {&f.Image42, &f.Image53, &f.Image54, &f.Image55, &f.Image56, &f.Image57,
          &f.Image58, &f.Image59, &f.Image60, &f.Image61, &f.Image63};
}

// The index is the digit each picture shows in the problem cells.
std::array<TImage*, 10> glyphHolders(app::TForm1& f) {
  return {&f.Image22, &f.Image11, &f.Image14, &f.Image15, &f.Image16,
          &f.Image17, &f.Image18, &f.Image19, &f.Image20, &f.Image21};
}

// Image2 must show one of these nineteen whenever it is visible.
std::array<TImage*, 19> rewardHolders(app::TForm1& f) {
  return {&f.Image4,  &f.Image5,  &f.Image6,  &f.Image7,  &f.Image8,  &f.Image9,  &f.Image10,
          &f.Image39, &f.Image29, &f.Image30, &f.Image31, &f.Image32, &f.Image33, &f.Image34,
          &f.Image35, &f.Image36, &f.Image37, &f.Image38, &f.Image40};
}

// The checker tells pictures apart only by equality, so two equal pictures would let a wrong cell
// pass. If any holder is empty or repeats an earlier one, all 56 holders get 9×9 bitmaps of
// distinct solid colours.
void ensureDistinctPictures(app::TForm1& f) {
  std::vector<TImage*> holders;
  for (TImage* i : keyPictures(f)) holders.push_back(i);
  for (TImage* i : keyTwins(f)) holders.push_back(i);
  for (TImage* i : glyphHolders(f)) holders.push_back(i);
  for (TImage* i : rewardHolders(f)) holders.push_back(i);
  for (TImage* i : {&f.Image23, &f.Image3, &f.Image12, &f.Image13, &f.Image64})
    holders.push_back(i);
  bool distinct = true;
  // The scan stops at the first empty or repeated picture.
  for (std::size_t i = 0; i < holders.size() && distinct; ++i) {
    distinct = !holders[i]->Picture().Empty();
    for (std::size_t j = 0; j < i && distinct; ++j)
      distinct = !(holders[i]->Picture() == holders[j]->Picture());
  }
  if (distinct) return;
  int shade = 1;
  for (TImage* holder : holders) {
    auto bitmap = std::make_shared<vcl::TBitmap>();
    bitmap->Width = 9;
    bitmap->Height = 9;
    bitmap->Pixels.assign(81, static_cast<vcl::TColor>(shade++));
    holder->SetPicture(TPicture(std::move(bitmap)));
  }
}

// Whatever the window shows now becomes the model's start. Pictures are copied so later steps
// compare against these originals.
Checker::Checker(app::TForm1& form) : form_(form) {
  d_ = form.Drill;
  for (int i = 0; i < core::ProblemsSize; ++i) status_[i] = form.Tables.Problems[i].Status;
  // The model counts as started when the window already shows a problem.
  started_ = form.Drill.CurrentNo > 0;
  TImage* const cells[] = {&form.Image24, &form.Image25, &form.Image26, &form.Image27,
                           &form.Image28};
  for (int i = 0; i < 5; ++i) cells_[i] = cells[i]->Picture();
  label6_ = form.Label6.Caption();
  label8_ = form.Label8.Caption();
  label10_ = form.Label10.Caption();
  signsVisible_ = form.Label6.Visible();
  wrongVisible_ = form.Image1.Visible();
  wrongLabelVisible_ = form.Label12.Visible();
  rewardVisible_ = form.Image2.Visible();
  okVisible_ = form.Label13.Visible();
  keypadOpen_ = !form.Image64.Visible();
  resultsVisible_ = form.Edit2.Visible();
  timeVisible_ = form.Edit5.Visible();
  edit1_ = form.Edit1.Text();
  edit2_ = form.Edit2.Text();
  edit3_ = form.Edit3.Text();
  edit4_ = form.Edit4.Text();
  edit5_ = form.Edit5.Text();
  edit6_ = form.Edit6.Text();
  const auto keys = keyPictures(form);
  const auto twins = keyTwins(form);
  for (int i = 0; i < 11; ++i) {
    keyNormal_[i] = keys[i]->Picture();
    twin_[i] = twins[i]->Picture();
  }
  const auto glyphs = glyphHolders(form);
  for (int i = 0; i < 10; ++i) glyph_[i] = glyphs[i]->Picture();
  blank_ = form.Image23.Picture();
  printCount_ = form.Sheet.PrintCount;
}

void Checker::fail(const std::string& what) const { throw InvariantViolation(what); }

// A model that reaches for a slot outside the table fails instead of reading outside it.
const TProblem& Checker::current() const {
  if (d_.CurrentNo < 1 || d_.CurrentNo > core::ProblemsSize)
    fail("the model reached for problem " + std::to_string(d_.CurrentNo));
  return form_.Tables.Problems[d_.CurrentNo - 1];
}

// --- The drill as the model runs it -----------------------------------------

void Checker::start(int button, int item) {
  d_.ClockState = core::ClockRunning;
  d_.ClockTicks = 0;
  // Starting a drill clears the log area with one rectangle, and the canvas check expects exactly
  // that rectangle first.
  expectedOps_.push_back(
      {TCanvasOp::Kind::Rectangle, LogLeft, LogTop, LogRight, LogBottom, {}, {}});
  resultsVisible_ = false;
  timeVisible_ = false;
  // A new drill counts its own wrong answers and starts on a clean row.
  d_.MistakeCount = 0;
  d_.OkShowing = 0;
  d_.OkTicks = 0;
  // Cells 3 and 4 hold the typed quotient and remainder. Cells 0 to 2 hold the dividend's tens,
  // its units and the divisor, which showNext sets.
  cells_[3] = blank_;
  cells_[4] = blank_;
  label10_.clear();
  wrongVisible_ = wrongLabelVisible_ = rewardVisible_ = okVisible_ = false;
  d_.DrillSize = DrillSizes[item];
  // Only the drill's own slots are reset; the slots beyond DrillSize keep their Status.
  for (int i = 0; i < d_.DrillSize; ++i) status_[i] = core::StatusNotShown;
  d_.CurrentNo = 0;
  started_ = true;
  foreignTable_ = false;
  // CurrentNo is 0 here, so showNext moves to problem 1.
  showNext();
  keypadOpen_ = true;

  // The list the drill runs on, checked on its own terms.
  for (int i = 0; i < d_.DrillSize; ++i) {
    const TProblem& p = form_.Tables.Problems[i];
    // These bounds come from one-digit quotients and divisors: 9 × 9 + 8 = 89 is the largest
    // dividend.
    const bool inRange = p.Divisor >= 1 && p.Divisor <= 9 && p.Quotient >= 0 && p.Quotient <= 9 &&
                         p.Remainder >= 0 && p.Remainder <= 8 && p.Dividend >= 1 &&
                         p.Dividend <= 89;
    if (!inRange) fail("drill problem " + std::to_string(i + 1) + " out of range");
    // Button 31 runs the even-division drill, button 29 the remainder drill, and button 30 must
    // copy the hard list slot by slot.
    if (button == 31 && p.Remainder != 0) fail("even-division drill has a remainder");
    if (button == 29 && p.Remainder == 0) fail("remainder drill has a problem without one");
    if (button == 30) {
      const TProblem& h = form_.Tables.HardProblems[i];
      if (h.Divisor != p.Divisor || h.Quotient != p.Quotient || h.Dividend != p.Dividend ||
          h.Remainder != p.Remainder)
        fail("hard drill problem " + std::to_string(i + 1) + " differs from the hard list");
    }
  }
}

void Checker::showNext() {
  wrongVisible_ = false;
  wrongLabelVisible_ = false;
  d_.EnteredQuotient = 0;
  d_.EnteredRemainder = 0;
  ++d_.CurrentNo;
  edit1_ = std::to_string(d_.CurrentNo);
  const TProblem& p = current();
  status_[d_.CurrentNo - 1] = core::StatusFirstTry;
  signsVisible_ = true;
  label6_ = Divide;
  label8_ = Equals;
  d_.EntryStage = 1;
  // The three cells hold one digit each, so only dividends 0–99 and divisors 0–9 can be shown.
  if (p.Dividend < 0 || p.Dividend > 99 || p.Divisor < 0 || p.Divisor > 9)
    fail("problem " + std::to_string(d_.CurrentNo) + " cannot be shown in one-digit cells");
  // 45 shows glyphs 4 and 5. 7 shows a blank and then 7.
  cells_[0] = p.Dividend / 10 == 0 ? blank_ : glyph_[p.Dividend / 10];
  cells_[1] = glyph_[p.Dividend % 10];
  cells_[2] = glyph_[p.Divisor];
}

// Stage 1 takes the quotient and stage 2 the remainder. At stage 3 a digit changes nothing but
// still runs check() again.
void Checker::digit(int digit) {
  if (d_.CurrentNo == 0 || core::drillOver(d_)) return;  // no drill running: the key does nothing
  const int stage = d_.EntryStage;
  if (stage == 1) {
    d_.EnteredQuotient = digit;
    // The remainder sign appears as soon as the quotient is typed, but only when the problem has a
    // remainder.
    if (current().Remainder > 0) label10_ = Ellipsis;
    cells_[3] = glyph_[digit];
  }
  if (stage == 2) {
    d_.EnteredRemainder = digit;
    cells_[4] = glyph_[digit];
  }
  if (stage < 3) ++d_.EntryStage;
  check();
}

// Entry steps back one stage. From stage 3 it returns to 2 and blanks only the remainder cell;
// from 2 it returns to 1 and blanks the quotient and the remainder sign.
void Checker::clear() {
  if (d_.CurrentNo == 0 || core::drillOver(d_)) return;
  if (d_.EntryStage > 1) --d_.EntryStage;
  wrongVisible_ = false;
  wrongLabelVisible_ = false;
  if (d_.EntryStage == 1) {
    label10_.clear();
    cells_[3] = blank_;
    d_.EnteredQuotient = 0;
  }
  if (d_.EntryStage == 2) {
    cells_[4] = blank_;
    d_.EnteredRemainder = 0;
  }
  check();
}

// Each entry sets CheckedNo to the current problem. Example, 17 ÷ 3: typing 4 reaches stage 2 with
// a wrong quotient, so wrong() counts one. Typing 2 reaches stage 3, where the answer is not all
// right but the remainder matches, so no second mistake is counted.
void Checker::check() {
  rewardVisible_ = false;
  d_.CheckedNo = d_.CurrentNo;
  d_.OkShowing = 0;
  okVisible_ = false;
  const TProblem& p = current();
  if (d_.EntryStage == 2 && d_.EnteredQuotient != p.Quotient) wrong();
  // The answer is complete at stage 3, or at stage 2 when the problem has no remainder.
  if (!(d_.EntryStage == 3 || (d_.EntryStage == 2 && p.Remainder == 0))) return;
  const bool allRight = d_.EnteredQuotient == p.Quotient && d_.EnteredRemainder == p.Remainder;
  if (allRight) right();
  if (d_.EnteredRemainder != p.Remainder) wrong();
  // The results come only when the last problem of the drill is answered right.
  if (d_.CurrentNo == d_.DrillSize && allRight) results();
}

// Every call counts one more mistake, so the same problem can add several.
void Checker::wrong() {
  wrongVisible_ = true;
  wrongLabelVisible_ = true;
  status_[d_.CurrentNo - 1] = core::StatusMissed;
  ++d_.MistakeCount;
}

void Checker::right() {
  wrongVisible_ = false;
  wrongLabelVisible_ = false;
  rewardVisible_ = true;
  okVisible_ = true;
  rightSeen_ = true;
  const TProblem& p = current();
  // There are 25 rows to a column. Problem 27 goes to column 1, row 1, so its text lands at (140,
  // 218) and its mark at (126, 221).
  const int column = (d_.CurrentNo - 1) / 25, row = (d_.CurrentNo - 1) % 25;
  const int x = 40 + 100 * column, y = 200 + 18 * row;
  expectedOps_.push_back({TCanvasOp::Kind::TextOut, x, y, x, y, logLine(p), {}});
  d_.OkShowing = 1;
  d_.OkTicks = 0;
  const int status = status_[d_.CurrentNo - 1];
  // Only FirstTry (Image12) and Missed (Image13) draw a mark, and an empty mark picture makes no
  // expected operation.
  const bool marked = status == core::StatusFirstTry || status == core::StatusMissed;
  // A mark whose picture could not be decoded draws nothing.
  if (marked &&
      !(status == core::StatusFirstTry ? form_.Image12 : form_.Image13).Picture().Empty()) {
    const TPicture mark =
        (status == core::StatusFirstTry ? form_.Image12 : form_.Image13).Picture();
    const int mx = 26 + 100 * column, my = 203 + 18 * row;
    expectedOps_.push_back(
        {TCanvasOp::Kind::Draw, mx, my, mx + mark.Width(), my + mark.Height(), {}, mark});
  }
}

void Checker::results() {
  d_.FirstTryCount = 0;
  // The rate uses integer division: 33 first tries out of 50 gives 3300 / 50 = "66%".
  for (int i = 0; i < d_.CheckedNo; ++i)
    if (status_[i] == core::StatusFirstTry) ++d_.FirstTryCount;
  resultsVisible_ = true;
  d_.ClockState = core::ClockStopped;
  edit2_ = std::to_string(d_.FirstTryCount);
  edit3_ = std::to_string(d_.MistakeCount);
  edit4_ = std::to_string(d_.FirstTryCount * 100 / d_.CheckedNo) + "%";
  cells_.fill(blank_);
  label6_.clear();
  label8_.clear();
  label10_.clear();
  keypadOpen_ = false;
  // This asks checkDrill for a single hit test that shows the cover now blocks every key.
  coverJustShown_ = true;
}

// After a right answer, OkTicks runs 1 to 5 on the next ticks. The sixth tick hides "OK", blanks
// the answer cells and shows the next problem, unless this was the last one. This keeps OkTicks
// within the 0–5 that checkRules allows.
void Checker::tick1() {
  if (d_.OkShowing == 1) ++d_.OkTicks;
  if (d_.OkTicks < 6) return;
  okVisible_ = false;
  d_.OkShowing = 0;
  d_.OkTicks = 0;
  cells_[3] = blank_;
  cells_[4] = blank_;
  label10_.clear();
  const TProblem& p = current();
  if (d_.CurrentNo < d_.DrillSize && d_.EnteredQuotient == p.Quotient &&
      d_.EnteredRemainder == p.Remainder)
    showNext();
}

// A running clock counts ticks. The first tick after results stop it shows the time at ten ticks a
// second and leaves the clock idle. 754 ticks give 75 seconds, shown as "1" and "15".
void Checker::tick2() {
  if (d_.ClockState == core::ClockRunning) ++d_.ClockTicks;
  if (d_.ClockState != core::ClockStopped) return;
  const int seconds = d_.ClockTicks / 10;
  edit5_ = std::to_string(seconds / 60);
  edit6_ = std::to_string(seconds % 60);
  timeVisible_ = true;
  d_.ClockState = core::ClockIdle;
}

// --- Steps ------------------------------------------------------------------

void Checker::before(const Event& step) {
  captureBefore_ = form_.MouseCapture();
  // Whether the held picture still takes a click is decided before the
  // release runs: the entry it makes may end the drill and lock the keypad.
  heldTakesClick_ = captureBefore_ && captureBefore_->Showing() && captureBefore_->Enabled();
  // The drill before the step is needed for the counts that may only grow.
  drillBefore_ = form_.Drill;
  // The panel's starting point matters only to panel steps.
  if (step.kind != EventKind::Step && step.kind != EventKind::SpinValue &&
      step.kind != EventKind::SpinText)
    return;
  // Only panel steps need these snapshots; expectLayout and after() compare against them.
  sheetBefore_ = form_.Sheet;
  const vcl::TSpinEdit* spins[] = {&form_.SpinEdit1, &form_.SpinEdit2, &form_.SpinEdit3,
                                   &form_.SpinEdit4};
  for (int i = 0; i < 4; ++i) spinTextBefore_[i] = spins[i]->Text();
  // Job counts are kept only when the backend is the test printer.
  if (const auto* printer = dynamic_cast<const TestPrinter*>(form_.Printer.Backend())) {
    jobsBefore_ = printer->CompletedJobs;
    abortedBefore_ = printer->AbortedJobs;
  }
}

void Checker::after(const Event& step, int errorsReported) {
  switch (step.kind) {
    case EventKind::Key: {
      const int c = step.a;
      if (c >= '0' && c <= '9') digit(c - '0');
      if (c == 'c' || c == 'C' || c == '\b') clear();
      break;
    }
    case EventKind::MouseDown: {
      // A press while the mouse is already held must not move the capture.
      if (captureBefore_) {
        if (form_.MouseCapture() != captureBefore_) fail("a second press took the mouse away");
        break;
      }
      TImage* captured = form_.MouseCapture();
      const auto keys = keyPictures(form_);
      for (int i = 0; i < 11; ++i)
        if (captured == keys[i]) heldKey_ = i;
      if (form_.Image64.Showing() && form_.Image64.ContainsClientPoint(step.x, step.y) &&
          heldKey_ >= 0)
        fail("a key under the cover took the mouse");
      break;
    }
    case EventKind::MouseUp: {
      if (form_.MouseCapture()) fail("the mouse is still held after a release");
      if (heldKey_ < 0) break;
      TImage* key = keyPictures(form_)[heldKey_];
      const int released = heldKey_;
      heldKey_ = -1;
      // A key is entered only when the left button is released inside the held key and that key
      // took clicks before the release.
      if (step.b == 0 && key->ContainsClientPoint(step.x, step.y) && heldTakesClick_) {
        if (released == KeyC)
          clear();
        else
          digit(released);
      }
      break;
    }
    case EventKind::Start:
      start(step.a, step.b);
      // A start rewrites many slots, so the next full check compares the whole table.
      tablesDue_ = true;
      break;
    case EventKind::Timer1:
      tick1();
      break;
    case EventKind::Timer2:
      tick2();
      break;
    case EventKind::Step:
      panelStep(step.a, errorsReported);
      tablesDue_ = true;
      break;
    case EventKind::SpinValue:
    case EventKind::SpinText: {
      vcl::TSpinEdit* spins[] = {&form_.SpinEdit1, &form_.SpinEdit2, &form_.SpinEdit3,
                                 &form_.SpinEdit4};
      const std::string text =
          step.kind == EventKind::SpinValue ? std::to_string(step.value) : step.text;
      // The spin edit must show the typed text, or the decimal form of the value; -46341 must read
      // "-46341".
      if (spins[step.a - 1]->Text() != text) fail("spin edit does not show what was typed");
      // The change handler runs only when the text changed.
      if (text != spinTextBefore_[step.a - 1]) spinSynced_[step.a - 1] = true;
      break;
    }
    default:
      break;
  }

  // Counts that only grow within a drill; a start sets both back to 0.
  if (form_.Drill.MistakeCount < drillBefore_.MistakeCount && step.kind != EventKind::Start)
    fail("MistakeCount went down");
  if (form_.Drill.ClockTicks < drillBefore_.ClockTicks && step.kind != EventKind::Start)
    fail("ClockTicks went down");
  const bool panelEvent = step.kind == EventKind::Step || step.kind == EventKind::SpinValue ||
                          step.kind == EventKind::SpinText || step.kind == EventKind::Box ||
                          step.kind == EventKind::Printer;
  // Only panel, box and printer events may report errors; a drill event that reports one fails.
  if (errorsReported > 0 && !panelEvent)
    fail("a drill event ended with an error: " + form_.LastError());

  if (depth == Depth::ModelOnly) {
    // In a model-only run the canvas is compared only when the count differs. The lists are
    // emptied anyway so that a million ticks do not fill memory.
    if (form_.CanvasRecorder().ops.size() != expectedOps_.size()) checkCanvas();
    form_.CanvasRecorder().ops.clear();
    expectedOps_.clear();
    return;
  }
  checkCanvas();
  checkRules();
  // Light steps check the canvas and the rules. Full steps also compare the drill and the panel.
  if (depth == Depth::Full) {
    checkDrill();
    checkPanel();
  }
}

void Checker::panelStep(int button, int errorsReported) {
  if (!isDivisionList(button) && started_) foreignTable_ = true;
  const TestPrinter* printer = dynamic_cast<const TestPrinter*>(form_.Printer.Backend());
  // Page size is true only when the test printer is attached and does not fail at page size; with
  // no printer it is false.
  const bool pageSize = printer && printer->FailMode != TestPrinter::Fail::AtPageSize;
  struct Preset {
    int button, count, rows, columns, down, across;
  };
  // Each preset: its button, its PrintCount, then rows, columns, characters down and characters
  // across.
  static constexpr Preset presets[] = {
      {4, 81, 21, 4, 1, 6}, {9, 90, 22, 4, 1, 7}, {7, 100, 25, 4, 1, 8}, {10, 100, 25, 4, 1, 8}};
  if ((button == 4 || button == 9) && started_) foreignTable_ = true;
  for (const Preset& p : presets) {
    if (p.button != button) continue;
    printCount_ = p.count;
    // A preset writes all four spin edits, so all four layout inputs must follow them.
    spinSynced_.fill(true);
    const vcl::TSpinEdit* spins[] = {&form_.SpinEdit1, &form_.SpinEdit2, &form_.SpinEdit3,
                                     &form_.SpinEdit4};
    const int values[] = {p.rows, p.columns, p.down, p.across};
    for (int i = 0; i < 4; ++i)
      if (spins[i]->Value() != values[i]) fail("preset left a spin edit at another value");
    if (button == 4 && !(form_.CheckBox11.Checked() && form_.Sheet.RowSum == 100))
      fail("times-table preset did not tick every row");
    if (button == 9 &&
        (form_.CheckBox10.Checked() || form_.CheckBox11.Checked() || form_.Sheet.RowSum != 90))
      fail("even-division preset did not leave rows 1 to 9 ticked");
    expectLayout(errorsReported, true);
    // The preset's own layout is always sound, so only the printer can fail it.
    const bool printerFails = !pageSize || printer->FailMode == TestPrinter::Fail::AtBeginDoc;
    if (printerFails && errorsReported == 0) fail("preset on a failing printer reported nothing");
    if (printer && printer->FailMode == TestPrinter::Fail::Never) {
      if (errorsReported > 0) fail("preset on a working printer failed: " + form_.LastError());
      if (printer->CompletedJobs == jobsBefore_) fail("preset printed nothing");
    }
    // A failed preset may complete at most one job.
    if (printer && errorsReported > 0 && printer->CompletedJobs > jobsBefore_ + 1)
      fail("a failed preset printed both sheets");
  }
  // Button 1 recomputes the layout without printing, so any error it reports must come from the
  // layout.
  if (button == 1) {
    spinSynced_.fill(true);
    expectLayout(errorsReported, false);
  }
  // A dropped job must always come with a reported error.
  if (printer && errorsReported == 0 && printer->AbortedJobs != abortedBefore_)
    fail("a job was dropped without an error");
}

// The layout recomputed in 64 bits: a divisor of 0 must end the click, a
// value beyond 32 bits may, and otherwise every derived value must match.
// When a print follows, an error may also be the printer's.
void Checker::expectLayout(int errorsReported, bool printFollows) {
  const worksheet::WorksheetState& now = form_.Sheet;
  const worksheet::WorksheetState& was = sheetBefore_;
  const vcl::TSpinEdit* spins[] = {&form_.SpinEdit1, &form_.SpinEdit2, &form_.SpinEdit3,
                                   &form_.SpinEdit4};
  if (now.RowsPerPage != spins[0]->Value() || now.ColumnsPerPage != spins[1]->Value() ||
      now.CharsDown != spins[2]->Value() || now.CharsAcross != spins[3]->Value())
    fail("layout inputs differ from the spin edits");
  auto derivedUnchanged = [&] {
    return now.TopMargin == was.TopMargin && now.BottomMargin == was.BottomMargin &&
           now.CellWidth == was.CellWidth && now.CellHeight == was.CellHeight &&
           now.FontHeight == was.FontHeight && now.RowPitch == was.RowPitch &&
           now.ColumnPitch == was.ColumnPitch;
  };
  TestPrinter* printer = dynamic_cast<TestPrinter*>(form_.Printer.Backend());
  // Without a page size the click must report an error and leave every derived value and the page
  // size as they were.
  if (!printer || printer->FailMode == TestPrinter::Fail::AtPageSize) {
    if (errorsReported == 0) fail("layout without a page size reported no error");
    if (!derivedUnchanged() || now.PageWidth != was.PageWidth || now.PageHeight != was.PageHeight)
      fail("layout without a page size changed the layout");
    return;
  }
  const long long pw = printer->Width, ph = printer->Height;
  const long long rows = now.RowsPerPage, cols = now.ColumnsPerPage, down = now.CharsDown,
                  across = now.CharsAcross;
  // With 25 rows of 1 character and 4 columns of 8, dh is 27 and dw is 34.
  const long long dh = rows * down + 2, dw = cols * across + 2;
  const bool zero = rows == 0 || cols == 0 || dh == 0 || dw == 0;
  constexpr long long lo = std::numeric_limits<std::int32_t>::min(),
                      hi = std::numeric_limits<std::int32_t>::max();
  auto outside = [&](long long v) { return v < lo || v > hi; };
  // Any step of the 32-bit arithmetic may leave the range, not only the sum.
  const bool wide = outside(rows * down) || outside(dh) || outside(cols * across) || outside(dw);
  if (zero || (wide && errorsReported > 0)) {
    if (errorsReported == 0) fail("layout with a divisor of 0 reported no error");
    if (!derivedUnchanged()) fail("a failed layout changed the derived values");
    return;
  }
  // When a print follows, an error may come from the printer; without a print, a sound layout must
  // report none.
  if (errorsReported > 0 && !printFollows)
    fail("a sound layout reported an error: " + form_.LastError());
  // Example: page 2000 × 3000 with the 25/4/1/8 preset. top is 150, bottom 75 and usable 2775.
  // CellHeight is 2775 / 27 = 102 and CellWidth is 2000 / 34 = 58, so FontHeight is 58. RowPitch
  // is 111 and ColumnPitch is 500.
  const long long top = rows < 20 ? ph / rows : ph / 20;
  const long long bottom = top / 2;
  const long long usable = ph - top - bottom;
  const long long cellHeight = usable / dh, cellWidth = pw / dw;
  const long long expected[] = {top,
                                bottom,
                                cellWidth,
                                cellHeight,
                                cellHeight > cellWidth ? cellWidth : cellHeight,
                                usable / rows,
                                pw / cols};
  const long long actual[] = {now.TopMargin,  now.BottomMargin, now.CellWidth,  now.CellHeight,
                              now.FontHeight, now.RowPitch,     now.ColumnPitch};
  static const char* names[] = {"TopMargin",  "BottomMargin", "CellWidth",  "CellHeight",
                                "FontHeight", "RowPitch",     "ColumnPitch"};
  for (int i = 0; i < 7; ++i)
    if (expected[i] != actual[i])
      fail(std::string("layout ") + names[i] + " is " + std::to_string(actual[i]) + ", expected " +
           std::to_string(expected[i]));
  if (now.PageWidth != pw || now.PageHeight != ph) fail("layout did not read the page size");
}

// --- Comparisons ------------------------------------------------------------

void Checker::checkCanvas() {
  auto& ops = form_.CanvasRecorder().ops;
  for (const TCanvasOp& op : ops) {
    if (op.kind == TCanvasOp::Kind::TextOut) {
      // Text width is taken as 12 pixels a code point; other operations are checked by their
      // corners.
      const int right = op.x1 + LogCharWidth * codepoints(op.text);
      if (op.x1 < LogLeft || op.y1 < LogTop || right > LogRight ||
          op.y1 + LogLineHeight > LogBottom)
        fail("log line painted outside the log area: " + describe(op));
    } else if (op.x1 < LogLeft || op.y1 < LogTop || op.x2 > LogRight || op.y2 > LogBottom) {
      fail("painted outside the log area: " + describe(op));
    }
  }
  // On a count mismatch, the failure lists every operation that was painted.
  if (ops.size() != expectedOps_.size()) {
    std::string got;
    for (const TCanvasOp& op : ops) got += describe(op) + " ";
    fail("window canvas got " + std::to_string(ops.size()) + " operations, expected " +
         std::to_string(expectedOps_.size()) + ": " + got);
  }
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const TCanvasOp& op = ops[i];
    const Expected& e = expectedOps_[i];
    bool same = op.kind == e.kind && op.x1 == e.x1 && op.y1 == e.y1;
    // Rectangles must also match the far corner and be painted with a green pen and brush.
    if (e.kind == TCanvasOp::Kind::Rectangle)
      same = same && op.x2 == e.x2 && op.y2 == e.y2 && op.penColor == vcl::clGreen &&
             op.brushColor == vcl::clGreen;
    if (e.kind == TCanvasOp::Kind::TextOut) same = same && op.text == e.text;
    if (e.kind == TCanvasOp::Kind::Draw) same = same && op.picture == e.picture;
    if (!same) fail("window canvas operation " + describe(op) + " is not the expected one");
  }
  // Emptying both lists after each step keeps every comparison to that step's operations alone.
  ops.clear();  // keeps a long run small
  expectedOps_.clear();
}

// These rules hold whatever the model says, so a model that drifts along with the window is still
// caught.
void Checker::checkRules() const {
  const core::DrillState& d = form_.Drill;
  const auto& problems = form_.Tables.Problems;
  if (d.CurrentNo >= 1 && d.CurrentNo <= core::ProblemsSize) {
    const int s = problems[d.CurrentNo - 1].Status;
    if (s != 0 && s != 1 && s != 3)
      fail("Status " + std::to_string(s) + " in slot " + std::to_string(d.CurrentNo));
  }
  if (!started_) {
    // Before the first drill, the entry stage and problem number stay 0.
    if (d.EntryStage != 0 || d.CurrentNo != 0) fail("drill state moved before the first drill");
  } else {
    if (d.EntryStage < 1 || d.EntryStage > 3) fail("EntryStage " + std::to_string(d.EntryStage));
    if (d.DrillSize != 10 && d.DrillSize != 20 && d.DrillSize != 50 && d.DrillSize != 100)
      fail("DrillSize " + std::to_string(d.DrillSize));
    if (d.CurrentNo < 1 || d.CurrentNo > d.DrillSize)
      fail("CurrentNo " + std::to_string(d.CurrentNo));
    if (!foreignTable_) {
      const TProblem& p = problems[d.CurrentNo - 1];
      // For example 17 = 3 × 5 + 2 with 0 ≤ 2 < 3. The check is skipped once the panel has loaded
      // a list that need not hold divisions.
      if (p.Dividend != p.Divisor * p.Quotient + p.Remainder || p.Remainder < 0 ||
          p.Remainder >= p.Divisor)
        fail("current problem is not a division");
    }
  }
  if (d.OkShowing != 0 && d.OkShowing != 1) fail("OkShowing " + std::to_string(d.OkShowing));
  // tick1 resets at the sixth tick, so OkTicks never passes 5.
  if (d.OkTicks < 0 || d.OkTicks > 5) fail("OkTicks " + std::to_string(d.OkTicks));
  if (d.ClockState != 0 && d.ClockState != 3 && d.ClockState != 4)
    fail("ClockState " + std::to_string(d.ClockState));
  if (d.MistakeCount < 0 || d.ClockTicks < 0) fail("a count went negative");
  if (form_.Label13.Visible() && !rightSeen_) fail("\"ＯＫ!\" shown without a right answer");
  if (form_.Label13.Visible() && form_.Label12.Visible())
    fail("\"ＯＫ!\" and \"ちがうよ\" together");
  if (form_.Edit4.Visible()) {
    if (d.CheckedNo <= 0) fail("a rate shown over no problems");
    if (form_.Edit4.Text() != std::to_string(d.FirstTryCount * 100 / d.CheckedNo) + "%")
      fail("rate " + form_.Edit4.Text() + " is not FirstTryCount × 100 div CheckedNo");
  }
  // No step may leave a print job open.
  if (form_.Printer.Printing()) fail("a print job was left open");

  // The panel: the row count and what it allows.
  const vcl::TCheckBox* rows[] = {
      &form_.CheckBox1, &form_.CheckBox2, &form_.CheckBox3, &form_.CheckBox4, &form_.CheckBox5,
      &form_.CheckBox6, &form_.CheckBox7, &form_.CheckBox8, &form_.CheckBox9, &form_.CheckBox10};
  int ticked = 0;
  for (const vcl::TCheckBox* box : rows) ticked += box->Checked() ? 1 : 0;
  const int rowSum = form_.Sheet.RowSum;
  // Each of the ten row boxes adds 10 to RowSum: three ticked rows give 30.
  if (rowSum != 10 * ticked)
    fail("RowSum " + std::to_string(rowSum) + " with " + std::to_string(ticked) + " rows ticked");
  if (form_.CheckBox11.Checked() && ticked != 10) fail("\"全部\" ticked without every row");
  // Each preset is enabled only by its condition: Button4 by CheckBox11, Button7 by RowSum of at
  // least 20, Button9 by at least 30.
  if (form_.Button4.Enabled() != form_.CheckBox11.Checked())
    fail("times-table preset enabled against \"全部\"");
  if (form_.Button7.Enabled() != (rowSum >= 20)) fail("remainder preset enabled against RowSum");
  if (form_.Button9.Enabled() != (rowSum >= 30))
    fail("even-division preset enabled against RowSum");
  const int pc = form_.Sheet.PrintCount;
  // PrintCount is 0 or one of the preset counts.
  if (pc != 0 && pc != 81 && pc != 90 && pc != 100) fail("PrintCount " + std::to_string(pc));
}

void Checker::checkDrill() {
  const core::DrillState& f = form_.Drill;
  const std::pair<const char*, std::pair<int, int>> fields[] = {
      {"DrillSize", {f.DrillSize, d_.DrillSize}},
      {"CurrentNo", {f.CurrentNo, d_.CurrentNo}},
      {"CheckedNo", {f.CheckedNo, d_.CheckedNo}},
      {"EntryStage", {f.EntryStage, d_.EntryStage}},
      {"EnteredQuotient", {f.EnteredQuotient, d_.EnteredQuotient}},
      {"EnteredRemainder", {f.EnteredRemainder, d_.EnteredRemainder}},
      {"FirstTryCount", {f.FirstTryCount, d_.FirstTryCount}},
      {"MistakeCount", {f.MistakeCount, d_.MistakeCount}},
      {"OkShowing", {f.OkShowing, d_.OkShowing}},
      {"OkTicks", {f.OkTicks, d_.OkTicks}},
      {"ClockState", {f.ClockState, d_.ClockState}},
      {"ClockTicks", {f.ClockTicks, d_.ClockTicks}},
  };
  for (const auto& [name, values] : fields)
    if (values.first != values.second)
      fail(std::string(name) + " is " + std::to_string(values.first) + ", the model says " +
           std::to_string(values.second));
  // Only the current slot is compared here; checkTables covers the rest when due.
  if (d_.CurrentNo >= 1 &&
      form_.Tables.Problems[d_.CurrentNo - 1].Status != status_[d_.CurrentNo - 1])
    fail("Status of the current problem is " +
         std::to_string(form_.Tables.Problems[d_.CurrentNo - 1].Status) + ", the model says " +
         std::to_string(status_[d_.CurrentNo - 1]));
  if (tablesDue_) checkTables();

  const TImage* cells[] = {&form_.Image24, &form_.Image25, &form_.Image26, &form_.Image27,
                           &form_.Image28};
  for (int i = 0; i < 5; ++i)
    if (!(cells[i]->Picture() == cells_[i]))
      fail("cell Image" + std::to_string(24 + i) + " shows another picture");
  if (form_.Label6.Caption() != label6_ || form_.Label8.Caption() != label8_)
    fail("division signs read \"" + form_.Label6.Caption() + "\" \"" + form_.Label8.Caption() +
         "\"");
  if (form_.Label10.Caption() != label10_)
    fail("remainder sign reads \"" + form_.Label10.Caption() + "\", expected \"" + label10_ + "\"");
  if (form_.Label6.Visible() != signsVisible_ || form_.Label8.Visible() != signsVisible_)
    fail("division signs shown or hidden unexpectedly");
  if (form_.Edit1.Text() != edit1_) fail("problem number reads " + form_.Edit1.Text());

  auto visible = [&](const vcl::TControl& c, bool expected, const char* what) {
    if (c.Visible() != expected)
      fail(std::string(what) + (expected ? " should be visible" : " should be hidden"));
  };
  visible(form_.Image1, wrongVisible_, "wrong-answer picture");
  visible(form_.Label12, wrongLabelVisible_, "\"ちがうよ\"");
  visible(form_.Image2, rewardVisible_, "reward picture");
  visible(form_.Label13, okVisible_, "\"ＯＫ!\"");
  if (form_.Label12.Visible() && form_.Label12.Caption() != "ちがうよ") fail("wrong-answer text");
  if (form_.Label13.Visible() && form_.Label13.Caption() != "ＯＫ!") fail("right-answer text");
  if (form_.Image1.Visible() && !(form_.Image1.Picture() == form_.Image3.Picture()))
    fail("wrong-answer picture is another picture");
  if (form_.Image2.Visible()) {
    bool reward = false;
    for (TImage* holder : rewardHolders(form_))
      reward = reward || holder->Picture() == form_.Image2.Picture();
    if (!reward) fail("reward picture is not one of the nineteen");
  }

  visible(form_.Image64, !keypadOpen_, "keypad cover");
  for (TImage* key : keyPictures(form_)) visible(*key, true, "key picture");
  for (TImage* key : keyPictures(form_))
    if (key->Enabled() != keypadOpen_ && started_) fail("key picture enabled against the drill");
  const vcl::TButton* entries[] = {&form_.Button17, &form_.Button18, &form_.Button19,
                                   &form_.Button20, &form_.Button21, &form_.Button22,
                                   &form_.Button23, &form_.Button24, &form_.Button25,
                                   &form_.Button26, &form_.Button28};
  for (const vcl::TButton* b : entries)
    if (started_ && b->Enabled() != keypadOpen_) fail("entry button enabled against the drill");
  // The hit test runs once for each results screen, because testing every key is costly.
  if (coverJustShown_) {  // once per results: hit-testing every key is not cheap
    coverJustShown_ = false;
    for (TImage* key : keyPictures(form_)) {
      const int cx = key->ClientLeft() + key->Width() / 2,
                cy = key->ClientTop() + key->Height() / 2;
      if (form_.ControlAtClientPoint(cx, cy) == key) fail("a covered key still takes the mouse");
    }
  }
  const auto keys = keyPictures(form_);
  for (int i = 0; i < 11; ++i) {
    // The held key shows its twin, and Image43 keeps its normal look to put back on release.
    const TPicture& expected = i == heldKey_ ? twin_[i] : keyNormal_[i];
    if (!(keys[i]->Picture() == expected))
      fail("key " + std::to_string(i) +
           (i == heldKey_ ? " should look pressed" : " should look normal"));
  }
  if (heldKey_ >= 0 && !(form_.Image43.Picture() == keyNormal_[heldKey_]))
    fail("the scratch picture does not hold the pressed key's look");

  visible(form_.Label15, resultsVisible_, "results caption");
  visible(form_.Label16, resultsVisible_, "results caption");
  visible(form_.Label17, resultsVisible_, "results caption");
  visible(form_.Edit2, resultsVisible_, "first-try count");
  visible(form_.Edit3, resultsVisible_, "wrong answers");
  visible(form_.Edit4, resultsVisible_, "rate");
  visible(form_.Edit5, timeVisible_, "minutes");
  visible(form_.Edit6, timeVisible_, "seconds");
  visible(form_.Label14, timeVisible_, "\"分\"");
  visible(form_.Label19, timeVisible_, "\"秒\"");
  if (resultsVisible_) {
    if (form_.Edit2.Text() != edit2_ || form_.Edit3.Text() != edit3_ ||
        form_.Edit4.Text() != edit4_)
      fail("results read " + form_.Edit2.Text() + " / " + form_.Edit3.Text() + " / " +
           form_.Edit4.Text() + ", expected " + edit2_ + " / " + edit3_ + " / " + edit4_);
    if (form_.Label15.Caption() != "１回で正解した数　" ||
        form_.Label16.Caption() != "まちがった回数　" ||
        form_.Label17.Caption() != "１発正解の割合　")
      fail("results captions");
  }
  if (timeVisible_) {
    if (form_.Edit5.Text() != edit5_ || form_.Edit6.Text() != edit6_)
      fail("time reads " + form_.Edit5.Text() + ":" + form_.Edit6.Text() + ", expected " + edit5_ +
           ":" + edit6_);
    if (form_.Label14.Caption() != "分" || form_.Label19.Caption() != "秒") fail("time captions");
  }
}

// Every slot's Status against the model (which only ever holds 0, 1 and 3),
// and none written into the hard list. A whole-table pass is not cheap, so it
// runs after the steps that touch many slots and at the end of a run.
void Checker::checkTables() {
  // The flag is cleared first, so a failure below does not make the next check repeat the pass.
  tablesDue_ = false;
  for (int i = 0; i < core::ProblemsSize; ++i)
    if (form_.Tables.Problems[i].Status != status_[i])
      fail("Status of slot " + std::to_string(i + 1) + " is " +
           std::to_string(form_.Tables.Problems[i].Status) + ", the model says " +
           std::to_string(status_[i]));
  // The hard list is only ever copied from, so every Status in it stays 0.
  for (const TProblem& h : form_.Tables.HardProblems)
    if (h.Status != 0) fail("a Status was written into the hard list");
}

void Checker::finish() {
  // The end of a run always compares everything, including the whole table, whatever depth the
  // last step used.
  depth = Depth::Full;
  checkCanvas();
  checkRules();
  checkDrill();
  checkTables();
  checkPanel();
}

void Checker::checkPanel() const {
  // Only a preset may change PrintCount, and a layout input is compared only after its spin edit
  // is known to have synced.
  if (form_.Sheet.PrintCount != printCount_) fail("PrintCount changed outside a preset");
  const vcl::TSpinEdit* spins[] = {&form_.SpinEdit1, &form_.SpinEdit2, &form_.SpinEdit3,
                                   &form_.SpinEdit4};
  const std::int32_t vars[] = {form_.Sheet.RowsPerPage, form_.Sheet.ColumnsPerPage,
                               form_.Sheet.CharsDown, form_.Sheet.CharsAcross};
  for (int i = 0; i < 4; ++i)
    if (spinSynced_[i] && vars[i] != spins[i]->Value())
      fail("layout input " + std::to_string(i + 1) + " differs from its spin edit");
}

}  // namespace fuzz
