/*
 * Charges start-up time to phases using file-level state: the running phase, the moment it was
 * entered, and a total per phase. Each switch adds the time since the last one to the phase being
 * left. A Span saves the phase it interrupts and switches back when it ends or is destroyed.
 * Nothing is charged until begin() sets tracing.
 */
#include "qt/StartupTrace.h"

#include <ctime>

namespace qtui::startup {
namespace {

bool tracing = false;
Phase current = Phase::Other;
double since = 0;
std::array<double, static_cast<int>(Phase::Count)> spent{};

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Charges the time since the last switch to the phase running until now.
void switchTo(Phase next) {
  const double now = nowMs();
  spent[static_cast<int>(current)] += now - since;
  since = now;
  current = next;
}

}  // namespace

void begin() {
  tracing = true;
  current = Phase::Other;
  since = nowMs();
  spent = {};
}

std::array<double, static_cast<int>(Phase::Count)> totals() {
  // Switching to the current phase charges time up to now without changing it, so the totals
  // include the stretch still running.
  if (tracing) switchTo(current);
  return spent;
}

void enter(Phase phase) {
  if (tracing) switchTo(phase);
}

Span::Span(Phase phase) {
  if (!tracing) return;
  on_ = true;
  outer_ = current;
  switchTo(phase);
}

Span::~Span() { end(); }

void Span::end() {
  if (on_) switchTo(outer_);
  on_ = false;
}

}  // namespace qtui::startup
