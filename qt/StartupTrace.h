// Where start-up spends its time, phase by phase. Code on the way to the
// first frame opens a span for the phase it works in; a span inside another
// one pauses the outer phase, so every millisecond is counted once. Nothing
// is measured unless a trace is switched on (the start-up benchmark does).
#pragma once

#include <array>

namespace qtui::startup {

enum class Phase {
  Other,     // anything not in a span below
  Toolkit,   // the Qt application and the native window: platform, display, styles
  Form,      // the form itself: its controls, their properties and state
  Fonts,     // finding and opening font files, measuring faces
  Controls,  // the window's widgets: creating them and showing their state
  Pictures,  // decoding and converting pictures
  Paint,     // painting the window
  Count
};

inline constexpr std::array<const char*, static_cast<int>(Phase::Count)> PhaseNames = {
    "other", "toolkit", "form", "fonts", "controls", "pictures", "paint"};

// Starts counting; every span from now on adds to the totals.
void begin();
// Moves the count to another phase until the next span or switch (for steps
// that are not one scope, such as a turn of the event loop).
void enter(Phase phase);
// Milliseconds spent in each phase since begin().
std::array<double, static_cast<int>(Phase::Count)> totals();

class Span {
 public:
  explicit Span(Phase phase);
  ~Span();
  // Ends the span early.
  void end();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

 private:
  Phase outer_ = Phase::Other;
  bool on_ = false;
};

}  // namespace qtui::startup
