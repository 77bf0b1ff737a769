// The events a pupil or a teacher can cause on the main window, as plain
// values, with two spellings: a readable line of text for hand-written test
// tables, and a compact byte form that a fuzzer mutates. Both decode into the
// same Event list, so one interpreter runs all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Targets of the mouse: the eleven key pictures (digits 0–9, then C), the
// keypad cover, or a raw client point.
inline constexpr int KeyC = 10;
inline constexpr int TargetCover = 11;
inline constexpr int TargetPoint = 12;

// Where a release lands relative to the picture that holds the mouse.
enum class ReleaseAt { Same, Outside, Point, OtherKey };

enum class PrinterMode { None, Record, FailBegin, FailPageSize, FailAfterOps };

enum class EventKind {
  Key,        // a typed character 0–255
  Answer,     // types the right answer of the problem on screen
  MouseDown,  // press on a target
  MouseUp,    // release of whatever holds the mouse
  Click,      // left press and release in the middle of a target
  Start,      // one of the three drill buttons with a problem count
  Timer1,     // ticks of the advance timer
  Timer2,     // ticks of the drill clock
  Step,       // a click on a worksheet panel button (presets and single steps)
  Printer,    // the printer that later prints use
  SpinValue,  // a layout spin edit set to a whole number
  SpinText,   // a layout spin edit given a text
  Box,        // a check box of the panel toggled
};

struct Event {
  EventKind kind = EventKind::Key;
  int a = 0;  // key code; target; drill button (31, 29, 30); ticks; panel button; spin edit
  int b = 0;  // mouse button (0 left, 1 right, 2 middle); RadioGroup1 item; ops before failing
  int x = 0;  // raw client point of TargetPoint / ReleaseAt::Point
  int y = 0;
  ReleaseAt release = ReleaseAt::Same;
  PrinterMode printer = PrinterMode::None;
  std::int32_t value = 0;  // spin value
  std::string text;        // spin text

  bool operator==(const Event&) const = default;
};

// The panel buttons an event may click: presets, then the single steps.
inline constexpr int PanelButtons[] = {4, 9, 7, 10, 1, 2, 11, 15, 5, 12, 13, 27, 14, 6, 16, 8, 3};

// Parses one line of a test table; blank lines and '#' comments give nothing.
// Throws std::invalid_argument with the reason on a malformed line.
std::optional<Event> parseEvent(std::string_view line);
// Parses a whole table, one event per line.
std::vector<Event> parseEvents(std::string_view text);
// The readable spelling of an event; parseEvent reads it back.
std::string formatEvent(const Event& event);
std::string formatEvents(const std::vector<Event>& events);

// Decodes fuzz bytes into events. Every byte string decodes (missing bytes
// read as 0); at most maxEvents events come out, so one input stays quick.
std::vector<Event> decodeEvents(std::span<const std::uint8_t> bytes, std::size_t maxEvents = 400);
// A byte form that decodes to the same events (for writing seed inputs).
std::vector<std::uint8_t> encodeEvents(const std::vector<Event>& events);

}  // namespace fuzz
