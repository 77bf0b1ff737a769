// Turns events into calls on the window. Compound events (a click, the
// right answer, a burst of ticks) become primitive steps, and the checker
// looks at the window after each of them.
#include "fuzz/Harness.h"

#include <algorithm>

namespace fuzz {
namespace {

// Long bursts are checked fully only at their start and end.
constexpr int FullyCheckedTicks = 16;
// A release outside every key: the bottom right of the window.
constexpr int OutsideX = 820, OutsideY = 684;

// Any value other than 1 or 2, including the stray numbers a fuzz byte can carry, selects the left
// button.
vcl::TMouseButton buttonOf(int b) {
  return b == 1   ? vcl::TMouseButton::mbRight
         : b == 2 ? vcl::TMouseButton::mbMiddle
                  : vcl::TMouseButton::mbLeft;
}

// Only kind, a and b are set. Every other field keeps its default (release Same, printer None,
// empty text), and expand and apply rely on those defaults for the steps they build.
Event primitive(EventKind kind, int a = 0, int b = 0) {
  Event e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

}  // namespace

Harness::Harness(std::uint32_t clockSeed, const std::function<void(app::TForm1&)>& prepare)
    : form_(std::make_unique<app::TForm1>()), clock_(clockSeed) {
  // Each time the window asks its generator for the clock, clock_ takes one multiply-add step with
  // 32-bit unsigned wraparound. The same clockSeed therefore gives the same run of reseeds every
  // time.
  form_->Rng.clock = [this] { return clock_ = clock_ * 2654435761u + 12345u; };
  // Every reported error is collected. step compares the count before and after, so each step sees
  // only its own errors.
  form_->OnError = [this](const std::string& message) { errors_.push_back(message); };
  form_->Printer.SetBackend(&printer_);
  // This runs before the checker is built, because the checker copies every picture as its
  // starting point.
  ensureDistinctPictures(*form_);
  if (prepare) prepare(*form_);
  checker_ = std::make_unique<Checker>(*form_);
  record_ = std::make_unique<RecordCheck>(*form_);
}

void Harness::run(const std::vector<Event>& events) {
  for (const Event& e : events) run(e);
  checker_->finish();
}

void Harness::run(const Event& event) {
  // A burst is run as single ticks. With timer1 20, ticks 0 to 15 and tick 19 are fully checked
  // and ticks 16 to 18 only lightly; a count of 0 or less runs nothing.
  if (event.kind == EventKind::Timer1 || event.kind == EventKind::Timer2) {
    for (int i = 0; i < event.a; ++i)
      step(primitive(event.kind, 1), i >= FullyCheckedTicks && i + 1 < event.a
                                         ? Checker::Depth::Light
                                         : Checker::Depth::Full);
    return;
  }
  for (const Event& e : expand(event)) step(e);
}

void Harness::step(const Event& e, Checker::Depth depth) {
  // The count is taken before the step so that only the errors this step reported reach after().
  const std::size_t errorsBefore = errors_.size();
  // The depth is set before before() runs, because after() reads it to choose its comparisons.
  checker_->depth = depth;
  checker_->before(e);
  apply(e);
  checker_->after(e, static_cast<int>(errors_.size() - errorsBefore));
  // The record check is too costly for every tick, so only fully checked steps run it.
  if (depth == Checker::Depth::Full) record_->check();
}

void Harness::runUnchecked(const Event& e) { step(e, Checker::Depth::ModelOnly); }

vcl::TImage* Harness::targetImage(int target) {
  // Targets 0 to 10 are the key pictures. The cover (11), a raw point (12) and any other number
  // all give the cover picture Image64.
  if (target >= 0 && target <= KeyC) return keyPictures(*form_)[target];
  return &form_->Image64;
}

Event Harness::pressAt(vcl::TImage* image, int button) {
  Event e = primitive(EventKind::MouseDown, TargetPoint, button);
  // The centre of the picture in client coordinates. A picture with ClientLeft 100 and Width 60 is
  // pressed at x 130.
  e.x = image->ClientLeft() + image->Width() / 2;
  e.y = image->ClientTop() + image->Height() / 2;
  return e;
}

Event Harness::releaseAt(int x, int y, int button) {
  Event e = primitive(EventKind::MouseUp, 0, button);
  e.release = ReleaseAt::Point;
  e.x = x;
  e.y = y;
  return e;
}

std::vector<Event> Harness::expand(const Event& event) {
  app::TForm1& f = *form_;
  switch (event.kind) {
    case EventKind::Answer: {
      // Back to the first digit, then the quotient and any remainder.
      const core::DrillState& d = f.Drill;
      // With no problem on screen, for example before the first drill, nothing is typed.
      if (d.CurrentNo < 1 || d.CurrentNo > core::ProblemsSize) return {};
      const core::TProblem& p = f.Tables.Problems[d.CurrentNo - 1];
      std::vector<Event> keys;
      // Each stage above 1 needs one 'c'. From stage 3, two presses bring entry back to the
      // quotient.
      for (int stage = d.EntryStage; stage > 1; --stage)
        keys.push_back(primitive(EventKind::Key, 'c'));
      // A quotient or remainder that is not a single digit cannot be typed, so only the clears are
      // sent.
      if (p.Quotient < 0 || p.Quotient > 9 || p.Remainder < 0 || p.Remainder > 9) return keys;
      keys.push_back(primitive(EventKind::Key, '0' + p.Quotient));
      // With a remainder of 0 only the quotient is typed: the checker counts stage 2 with no
      // remainder as a finished answer.
      if (p.Remainder > 0) keys.push_back(primitive(EventKind::Key, '0' + p.Remainder));
      return keys;
    }
    case EventKind::MouseDown: {
      if (event.a == TargetPoint) return {event};
      return {pressAt(targetImage(event.a), event.b)};
    }
    case EventKind::MouseUp: {
      // The capture is read when the event is expanded, so it reflects every earlier step.
      vcl::TImage* held = f.MouseCapture();
      switch (event.release) {
        case ReleaseAt::Same:
          // When nothing holds the mouse, the release lands on the centre of the cover.
          if (!held) held = &f.Image64;
          return {releaseAt(held->ClientLeft() + held->Width() / 2,
                            held->ClientTop() + held->Height() / 2, event.b)};
        case ReleaseAt::Outside:
          return {releaseAt(OutsideX, OutsideY, event.b)};
        case ReleaseAt::Point:
          return {releaseAt(event.x, event.y, event.b)};
        case ReleaseAt::OtherKey: {
          // a is clamped to 0–10. Only the centre of that key is used; the press event built here
          // is never run.
          const Event at = pressAt(targetImage(std::clamp(event.a, 0, KeyC)), 0);
          return {releaseAt(at.x, at.y, event.b)};
        }
      }
      return {};
    }
    case EventKind::Click: {
      // A click always uses the left button and releases at the very point it pressed.
      const Event down = event.a == TargetPoint ? [&] {
        Event e = primitive(EventKind::MouseDown, TargetPoint, 0);
        e.x = event.x;
        e.y = event.y;
        return e;
      }()
                                                : pressAt(targetImage(event.a), 0);
      return {down, releaseAt(down.x, down.y, 0)};
    }
    default:
      return {event};
  }
}

void Harness::apply(const Event& e) {
  app::TForm1& f = *form_;
  switch (e.kind) {
    case EventKind::Key:
      f.Dispatch([&] { f.KeyPress(static_cast<char>(e.a)); });
      break;
    case EventKind::MouseDown:
      f.Dispatch([&] { f.MouseDown(buttonOf(e.b), 0, e.x, e.y); });
      break;
    case EventKind::MouseUp:
      f.Dispatch([&] { f.MouseUp(buttonOf(e.b), 0, e.x, e.y); });
      break;
    case EventKind::Start: {
      // Any number other than 31 or 29 clicks Button30.
      vcl::TButton* button = e.a == 31 ? &f.Button31 : e.a == 29 ? &f.Button29 : &f.Button30;
      // The item is clamped to 0–3, the four drill sizes.
      f.RadioGroup1.SetItemIndex(std::clamp(e.b, 0, 3));
      f.Dispatch([&] { button->Click(); });
      break;
    }
    case EventKind::Timer1:
      f.Dispatch([&] { f.Timer1.Timer(); });
      break;
    case EventKind::Timer2:
      f.Dispatch([&] { f.Timer2.Timer(); });
      break;
    case EventKind::Step: {
      // The button is looked up by name. A number that names no TButton clicks nothing, but the
      // checker still takes the step as a panel step.
      auto* button = dynamic_cast<vcl::TButton*>(f.FindComponent("Button" + std::to_string(e.a)));
      if (button) f.Dispatch([&] { button->Click(); });
      break;
    }
    case EventKind::Printer:
      printer_.FailMode = e.printer == PrinterMode::FailBegin      ? TestPrinter::Fail::AtBeginDoc
                          : e.printer == PrinterMode::FailPageSize ? TestPrinter::Fail::AtPageSize
                          : e.printer == PrinterMode::FailAfterOps ? TestPrinter::Fail::AfterOps
                                                                   : TestPrinter::Fail::Never;
      // The count is stored whatever the mode; TestPrinter decides whether it uses it.
      printer_.OpsBeforeFailure = e.b;
      // Mode None detaches the printer, so the window has no page size. Every other mode attaches
      // printer_.
      f.Printer.SetBackend(e.printer == PrinterMode::None ? nullptr : &printer_);
      break;
    case EventKind::SpinValue:
    case EventKind::SpinText: {
      vcl::TSpinEdit* spins[] = {&f.SpinEdit1, &f.SpinEdit2, &f.SpinEdit3, &f.SpinEdit4};
      // The spin number is clamped to 1–4 here.
      vcl::TSpinEdit* spin = spins[std::clamp(e.a, 1, 4) - 1];
      if (e.kind == EventKind::SpinValue)
        f.Dispatch([&] { spin->SetValue(e.value); });
      else
        f.Dispatch([&] { spin->SetText(e.text); });
      break;
    }
    case EventKind::Box: {
      auto* box = dynamic_cast<vcl::TCheckBox*>(f.FindComponent("CheckBox" + std::to_string(e.a)));
      if (box) f.Dispatch([&] { box->Toggle(); });
      break;
    }
    case EventKind::Answer:
    case EventKind::Click:
      break;  // expanded before
  }
}

void runEvents(const std::vector<Event>& events, bool recordPages) {
  Harness harness;
  harness.printer().RecordPages = recordPages;
  for (std::size_t i = 0; i < events.size(); ++i) {
    try {
      // Events run one at a time, so a violation can name the event it came from, counted from 1.
      harness.run(events[i]);
    } catch (const InvariantViolation& v) {
      throw InvariantViolation("event " + std::to_string(i + 1) + " (" + formatEvent(events[i]) +
                               "): " + v.what());
    }
  }
  try {
    // The end-of-run checks are called on their own so that their failures read "at the end".
    harness.checker().finish();
  } catch (const InvariantViolation& v) {
    throw InvariantViolation(std::string("at the end: ") + v.what());
  }
}

// The fuzzer does not look at printed pages; it only counts their operations.
void runBytes(std::span<const std::uint8_t> bytes) { runEvents(decodeEvents(bytes), false); }

}  // namespace fuzz
