// The event interpreter: a fresh headless main window with a test printer
// and a generator clock that repeats, driven event by event through the
// window's own entry points (Dispatch, KeyPress, MouseDown/MouseUp, button
// clicks, timer ticks, spin edits and check boxes), with every invariant
// checked after each primitive step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "fuzz/Events.h"
#include "fuzz/Invariants.h"
#include "fuzz/RecordCheck.h"
#include "fuzz/TestPrinter.h"

namespace fuzz {

class Harness {
 public:
  // `clockSeed` makes the shuffles' reseeding repeatable; `prepare` may change
  // the new window (its pictures, say) before the checker takes it as the start.
  explicit Harness(std::uint32_t clockSeed = 1,
                   const std::function<void(app::TForm1&)>& prepare = {});

  app::TForm1& form() { return *form_; }
  TestPrinter& printer() { return printer_; }
  Checker& checker() { return *checker_; }
  // Every error message the window reported, in order.
  const std::vector<std::string>& errors() const { return errors_; }

  // Runs one event; throws InvariantViolation when a check fails.
  void run(const Event& event);
  void run(const std::vector<Event>& events);

  // Runs one primitive step with the model following but without comparing
  // (boundary tests that tick a timer a million times); later steps check.
  void runUnchecked(const Event& step);

 private:
  void step(const Event& primitive, Checker::Depth depth = Checker::Depth::Full);
  void apply(const Event& primitive);
  std::vector<Event> expand(const Event& event);
  vcl::TImage* targetImage(int target);
  Event pressAt(vcl::TImage* image, int button);
  Event releaseAt(int x, int y, int button);

  TestPrinter printer_;
  std::unique_ptr<app::TForm1> form_;
  std::unique_ptr<Checker> checker_;
  std::unique_ptr<RecordCheck> record_;  // recording on, into memory
  std::vector<std::string> errors_;
  std::uint32_t clock_;
};

// Runs events on a fresh window; a failed check names the event it came after.
void runEvents(const std::vector<Event>& events, bool recordPages = true);
// The same for fuzz bytes; used by the fuzzer and by the replay.
void runBytes(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
