// What a drill tells whoever listens (the learning record): a drill started,
// a problem shown, a wrong digit judged, a right answer, the results, the
// window closing. The drill only tells; it never waits on a listener and
// never reads anything back, so a listener cannot change what the pupil sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Problem.h"

namespace drill {

// The drills a pupil can start. A new kind is a new row in DrillKinds.
enum class DrillKind { Even, Remainder, Hard };

struct DrillKindName {
  DrillKind kind;
  std::string_view name;     // as kept in the record and its exports
  std::string_view caption;  // as the start button says it
};

inline constexpr DrillKindName DrillKinds[] = {
    {DrillKind::Even, "even", "わりきれるわり算"},
    {DrillKind::Remainder, "remainder", "あまりのあるわり算"},
    {DrillKind::Hard, "hard", "むずかしい問題だけ"},
};

constexpr std::string_view kindName(DrillKind kind) {
  for (const DrillKindName& row : DrillKinds)
    if (row.kind == kind) return row.name;
  return {};
}

constexpr std::optional<DrillKind> kindNamed(std::string_view name) {
  for (const DrillKindName& row : DrillKinds)
    if (row.name == name) return row.kind;
  return std::nullopt;
}

// The two answer cells a digit goes into.
enum class AnswerCell { Quotient, Remainder };

struct AnswerCellName {
  AnswerCell cell;
  std::string_view name;
};

inline constexpr AnswerCellName AnswerCells[] = {
    {AnswerCell::Quotient, "quotient"},
    {AnswerCell::Remainder, "remainder"},
};

constexpr std::string_view cellName(AnswerCell cell) {
  for (const AnswerCellName& row : AnswerCells)
    if (row.cell == cell) return row.name;
  return {};
}

// The figures of the results as the window shows them.
struct DrillResults {
  std::int32_t firstTry = 0;
  std::int32_t mistakes = 0;
  std::int32_t rate = 0;     // percent
  std::int32_t seconds = 0;  // the time shown, minutes and seconds together
};

class DrillEvents {
 public:
  virtual ~DrillEvents() = default;
  virtual void drillStarted(DrillKind kind, std::int32_t size) = 0;
  // place counts from 1 within the drill.
  virtual void problemShown(std::int32_t place, const core::TProblem& problem) = 0;
  virtual void wrongDigit(std::int32_t place, AnswerCell cell, std::int32_t digit) = 0;
  virtual void answeredRight(std::int32_t place) = 0;
  virtual void resultsShown(const DrillResults& results) = 0;
  virtual void windowClosed() = 0;
};

// The listener of a form nobody listens to.
class NoDrillEvents final : public DrillEvents {
 public:
  void drillStarted(DrillKind, std::int32_t) override {}
  void problemShown(std::int32_t, const core::TProblem&) override {}
  void wrongDigit(std::int32_t, AnswerCell, std::int32_t) override {}
  void answeredRight(std::int32_t) override {}
  void resultsShown(const DrillResults&) override {}
  void windowClosed() override {}
};

}  // namespace drill
