// What must hold on the main window after every single event, checked two
// ways: plain rules over the form's state (ranges, sums, what the panel's
// buttons allow), and a small independent model of the drill and the panel
// that predicts each step's outcome (entry stage, digits, Status of every
// slot, counts, clock, cells, labels, log lines and marks, results) and is
// compared with the form field by field.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "fuzz/Events.h"
#include "vcl/CanvasRecorder.h"

namespace fuzz {

struct InvariantViolation : std::logic_error {
  using std::logic_error::logic_error;
};

// The key pictures in digit order 0–9, then C, and their pressed twins.
std::array<vcl::TImage*, 11> keyPictures(app::TForm1& form);
std::array<vcl::TImage*, 11> keyTwins(app::TForm1& form);
// The glyph holders for 0–9.
std::array<vcl::TImage*, 10> glyphHolders(app::TForm1& form);
// The nineteen reward holders in the order a random index picks them.
std::array<vcl::TImage*, 19> rewardHolders(app::TForm1& form);

// Gives every picture holder a picture of its own when the built-in set is
// missing or has look-alikes, so that a cell or key can be told by identity.
void ensureDistinctPictures(app::TForm1& form);

class Checker {
 public:
  // Takes the form as it is now as the starting point of the model.
  explicit Checker(app::TForm1& form);

  // One primitive step: a key, a mouse press or release at a client point, a
  // drill start, one timer tick, a panel click, a printer change, a spin edit
  // or a box toggle. `errorsReported` counts the errors the step reported.
  void before(const Event& step);
  void after(const Event& step, int errorsReported);

  // The rules that need no model; after() runs them too.
  void checkRules() const;
  // Everything, the whole tables included; for the end of a run.
  void finish();

  // How much after() compares: everything; the plain rules only (inside long
  // timer bursts); or nothing, only stepping the model (a million ticks).
  enum class Depth { Full, Light, ModelOnly };
  Depth depth = Depth::Full;

 private:
  struct Expected {
    vcl::TCanvasOp::Kind kind;
    int x1, y1, x2, y2;
    std::string text;
    vcl::TPicture picture;
  };

  // The drill, as the model sees it.
  void start(int button, int item);
  void showNext();
  void digit(int d);
  void clear();
  void check();
  void wrong();
  void right();
  void results();
  void tick1();
  void tick2();
  const core::TProblem& current() const;

  void panelStep(int button, int errorsReported);
  void expectLayout(int errorsReported, bool printFollows);
  void checkDrill();
  void checkCanvas();
  void checkPanel() const;
  void checkTables();
  [[noreturn]] void fail(const std::string& what) const;

  app::TForm1& form_;
  std::vector<Expected> expectedOps_;

  // Drill variables.
  core::DrillState d_;
  std::array<std::int32_t, core::ProblemsSize> status_{};
  bool started_ = false;
  // A panel step rebuilt the working table during the drill: its records
  // need not be divisions any more.
  bool foreignTable_ = false;
  bool tablesDue_ = true;

  // What the window shows.
  std::array<vcl::TPicture, 5> cells_;  // Image24–Image28
  std::string label6_, label8_, label10_;
  bool signsVisible_ = false;
  bool wrongVisible_ = false, wrongLabelVisible_ = false;
  bool rewardVisible_ = false, okVisible_ = false;
  bool keypadOpen_ = false;
  bool coverJustShown_ = false;
  bool resultsVisible_ = false, timeVisible_ = false;
  std::string edit1_, edit2_, edit3_, edit4_, edit5_, edit6_;
  bool rightSeen_ = false;

  // Mouse: the key held down (−1 none) and the picture holding the mouse.
  int heldKey_ = -1;
  vcl::TImage* captureBefore_ = nullptr;
  bool heldTakesClick_ = false;
  std::array<vcl::TPicture, 11> keyNormal_;
  std::array<vcl::TPicture, 11> twin_;
  std::array<vcl::TPicture, 10> glyph_;
  vcl::TPicture blank_;

  // Panel.
  std::int32_t printCount_ = 0;
  std::array<bool, 4> spinSynced_{};
  worksheet::WorksheetState sheetBefore_;
  core::DrillState drillBefore_;
  std::array<std::string, 4> spinTextBefore_;
  int jobsBefore_ = 0, abortedBefore_ = 0;
};

}  // namespace fuzz
