// Reading and writing events: the line format of the test tables and the byte
// form of the fuzzer.
#include "fuzz/Events.h"

#include <array>
#include <charconv>
#include <climits>
#include <sstream>
#include <stdexcept>

namespace fuzz {
namespace {

// Each position is the button number that parseEvent stores in e.b and formatEvent indexes with
// it, so the order here is the meaning; decodeEvents reaches the same three with a byte modulo 3.
constexpr std::array<const char*, 3> ButtonNames = {"left", "right", "middle"};
// parseEvent casts the matched position straight to PrinterMode and encodeEvents writes that enum
// back as a byte, so this order must follow the enumeration's values; "fail-after" is the only
// mode that takes a count.
constexpr std::array<const char*, 5> PrinterNames = {"none", "record", "fail-begin", "fail-size",
                                                     "fail-after"};
// Positions are cast straight to ReleaseAt, the same way as the printer names; decodeEvents picks
// one with a byte modulo 4.
constexpr std::array<const char*, 4> ReleaseNames = {"same", "outside", "at", "key"};
// A start byte n picks DrillButtons[n % 3], and encodeEvents searches this array for the button to
// recover the index, so a start event's button must be one of these three values.
constexpr std::array<int, 3> DrillButtons = {31, 29, 30};

// Spin values that sit on the edges of the layout arithmetic: signs, the
// margin threshold at 20 rows, the presets' own values, and factors whose
// products leave 32 bits.
constexpr std::array<std::int32_t, 32> SpinEdges = {
    INT_MIN, INT_MIN + 1, -65536,  -46341,      -3,          -2,          -1,      0,
    1,       2,           3,       4,           6,           7,           8,       10,
    19,      20,          21,      22,          25,          33,          46340,   46341,
    65535,   65536,       1 << 30, INT_MAX / 2, INT_MAX - 2, INT_MAX - 1, INT_MAX, -1073741824};

// Characters a spin text is made of in the byte form.
constexpr std::string_view SpinAlphabet = "0123456789-+ ax9";

// The opcode is the first byte of an event modulo OpCount, so every byte names some event; 15
// decodes like OpDigit, and encodeEvents never writes it.
constexpr int OpDigit = 0, OpClear = 1, OpAnyKey = 2, OpAnswer = 3, OpTimer1 = 4, OpTimer2 = 5,
              OpStart = 6, OpDown = 7, OpUp = 8, OpClick = 9, OpStep = 10, OpPrinter = 11,
              OpSpinValue = 12, OpSpinText = 13, OpBox = 14, OpCount = 16;  // 15: digit again

// Writes a mouse target in the form LineReader::target reads back; any value other than the three
// named targets becomes "k" and its number, which the reader accepts only for a single digit.
std::string targetName(int target, int x, int y) {
  if (target == KeyC) return "kc";
  if (target == TargetCover) return "cover";
  if (target == TargetPoint) return "at " + std::to_string(x) + " " + std::to_string(y);
  return "k" + std::to_string(target);
}

// Parses one table line from the front: each call consumes what it read from rest_ and throws
// std::invalid_argument on bad input, and parseEvents adds the line number to that message. The
// view borrows the caller's line.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  // A word runs to the next space or tab, so a '#' glued to a word stays part of it; nothing left
  // on the line gives "missing argument".
  std::string_view word() {
    skipSpace();
    std::size_t end = 0;
    while (end < rest_.size() && rest_[end] != ' ' && rest_[end] != '\t') ++end;
    std::string_view w = rest_.substr(0, end);
    rest_.remove_prefix(end);
    if (w.empty()) throw std::invalid_argument("missing argument");
    return w;
  }

  // The whole word must parse: "12x" fails on the end check, while a leading '+' or a value beyond
  // long long makes from_chars report an error. Both bounds are inclusive.
  long long number(long long lo, long long hi) {
    std::string_view w = word();
    long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc{} || end != w.data() + w.size())
      throw std::invalid_argument("not a number: " + std::string(w));
    if (v < lo || v > hi) throw std::invalid_argument("out of range: " + std::string(w));
    return v;
  }

  // Returns the position of an exact, case-sensitive match in the table.
  template <std::size_t N>
  int choice(const std::array<const char*, N>& names) {
    std::string_view w = word();
    for (std::size_t i = 0; i < N; ++i)
      if (w == names[i]) return static_cast<int>(i);
    throw std::invalid_argument("unknown word: " + std::string(w));
  }

  // No escapes: the text ends at the first double quote after the opening one.
  std::string quoted() {
    skipSpace();
    if (rest_.empty() || rest_.front() != '"') throw std::invalid_argument("expected a quote");
    const std::size_t close = rest_.find('"', 1);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed quote");
    std::string text(rest_.substr(1, close - 1));
    rest_.remove_prefix(close + 1);
    return text;
  }

  // A mouse target: k0–k9, kc, cover, or "at X Y".
  void target(Event& e) {
    std::string_view w = word();
    if (w == "kc") {
      e.a = KeyC;
    } else if (w == "cover") {
      e.a = TargetCover;
    } else if (w == "at") {
      e.a = TargetPoint;
      // A point target takes two coordinates anywhere in the int range.
      e.x = static_cast<int>(number(INT_MIN, INT_MAX));
      e.y = static_cast<int>(number(INT_MIN, INT_MAX));
    } else if (w.size() == 2 && w[0] == 'k' && w[1] >= '0' && w[1] <= '9') {
      e.a = w[1] - '0';
    } else {
      throw std::invalid_argument("unknown target: " + std::string(w));
    }
  }

  // Only spaces, tabs or a '#' comment may follow the last argument.
  void end() {
    skipSpace();
    if (!rest_.empty() && rest_.front() != '#')
      throw std::invalid_argument("trailing text: " + std::string(rest_));
  }

 private:
  void skipSpace() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

// Reads bytes front to back; past the end every byte is 0.
class ByteReader {
 public:
  // Past the end of the bytes next() returns 0, so an event cut short by the end of the input
  // still decodes, with zero operands.
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return pos_ >= bytes_.size(); }
  std::uint8_t next() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }
  // Little-endian: bytes 01 00 00 80 give 0x80000001, which reads as INT_MIN + 1, and FF FF FF FF
  // gives -1; missing bytes count as 0.
  std::int32_t next32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(next()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// 1–16 single ticks, or 100–1600 in steps of 100 for a long wait.
int ticksOf(std::uint8_t b) { return b < 240 ? 1 + b % 16 : (b - 239) * 100; }

}  // namespace

// A line that is empty, only spaces and tabs, a '#' comment or begins with '\r' gives no event.
// Every other line must be one complete event, or std::invalid_argument is thrown.
std::optional<Event> parseEvent(std::string_view line) {
  LineReader in(line);
  std::string_view first;
  {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] == '#' || line[i] == '\r') return std::nullopt;
    first = in.word();
  }
  Event e;
  if (first == "key") {
    e.kind = EventKind::Key;
    // The raw line is read here because the quoted form needs three exact characters: "key 'c'"
    // gives 99 and the word() call then consumes "'c'", while "key 13" takes the number path and
    // gives 13.
    std::string_view w = line.substr(line.find("key") + 3);
    while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
    if (w.size() >= 3 && w[0] == '\'' && w[2] == '\'') {
      e.a = static_cast<unsigned char>(w[1]);
      in.word();
    } else {
      e.a = static_cast<int>(in.number(0, 255));
    }
  } else if (first == "answer") {
    e.kind = EventKind::Answer;
  } else if (first == "down") {
    e.kind = EventKind::MouseDown;
    in.target(e);
    e.b = in.choice(ButtonNames);
  } else if (first == "up") {
    e.kind = EventKind::MouseUp;
    // A release names where the button comes up: a point takes two coordinates, another key takes
    // its number from 0 to KeyC, and the other two forms take none.
    e.release = static_cast<ReleaseAt>(in.choice(ReleaseNames));
    if (e.release == ReleaseAt::Point) {
      e.x = static_cast<int>(in.number(INT_MIN, INT_MAX));
      e.y = static_cast<int>(in.number(INT_MIN, INT_MAX));
    } else if (e.release == ReleaseAt::OtherKey) {
      e.a = static_cast<int>(in.number(0, KeyC));
    }
    e.b = in.choice(ButtonNames);
  } else if (first == "click") {
    e.kind = EventKind::Click;
    in.target(e);
  } else if (first == "start") {
    e.kind = EventKind::Start;
    // The button must be 29, 30 or 31, and the second number lies from 0 to 3; encodeEvents
    // depends on both ranges.
    e.a = static_cast<int>(in.number(29, 31));
    e.b = static_cast<int>(in.number(0, 3));
  } else if (first == "timer1" || first == "timer2") {
    e.kind = first == "timer1" ? EventKind::Timer1 : EventKind::Timer2;
    e.a = static_cast<int>(in.number(0, INT_MAX));
  } else if (first == "step") {
    e.kind = EventKind::Step;
    // Besides lying from 1 to 34 the number must be one of PanelButtons, so encodeEvents can find
    // its index there.
    e.a = static_cast<int>(in.number(1, 34));
    bool known = false;
    for (int b : PanelButtons) known = known || b == e.a;
    if (!known) throw std::invalid_argument("not a panel button: " + std::to_string(e.a));
  } else if (first == "printer") {
    e.kind = EventKind::Printer;
    e.printer = static_cast<PrinterMode>(in.choice(PrinterNames));
    // The failure count goes in e.b; other printer modes leave it alone.
    if (e.printer == PrinterMode::FailAfterOps) e.b = static_cast<int>(in.number(0, INT_MAX));
  } else if (first == "spin") {
    e.kind = EventKind::SpinValue;
    e.a = static_cast<int>(in.number(1, 4));
    e.value = static_cast<std::int32_t>(in.number(INT_MIN, INT_MAX));
  } else if (first == "spintext") {
    e.kind = EventKind::SpinText;
    e.a = static_cast<int>(in.number(1, 4));
    e.text = in.quoted();
  } else if (first == "box") {
    e.kind = EventKind::Box;
    e.a = static_cast<int>(in.number(1, 13));
  } else {
    throw std::invalid_argument("unknown event: " + std::string(first));
  }
  in.end();
  return e;
}

// Splits on '\n'; a final line without a newline is still read. lineNo counts skipped blank and
// comment lines too, so the number in an error names the table's own line.
std::vector<Event> parseEvents(std::string_view text) {
  std::vector<Event> events;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNo;
    try {
      if (auto e = parseEvent(line)) events.push_back(*e);
    } catch (const std::invalid_argument& err) {
      throw std::invalid_argument("line " + std::to_string(lineNo) + ": " + err.what());
    }
  }
  return events;
}

// Writes the inverse of parseEvent. Keys print in quoted form only for visible characters other
// than the apostrophe; a space is written as a number because word() would split "' '".
std::string formatEvent(const Event& e) {
  std::ostringstream out;
  switch (e.kind) {
    case EventKind::Key:
      if (e.a > ' ' && e.a < 127 && e.a != '\'')
        out << "key '" << static_cast<char>(e.a) << "'";
      else
        out << "key " << e.a;
      break;
    case EventKind::Answer:
      out << "answer";
      break;
    case EventKind::MouseDown:
      // e.b indexes ButtonNames directly and must lie from 0 to 2.
      out << "down " << targetName(e.a, e.x, e.y) << " " << ButtonNames[e.b];
      break;
    case EventKind::MouseUp:
      out << "up " << ReleaseNames[static_cast<int>(e.release)];
      if (e.release == ReleaseAt::Point) out << " " << e.x << " " << e.y;
      if (e.release == ReleaseAt::OtherKey) out << " " << e.a;
      out << " " << ButtonNames[e.b];
      break;
    case EventKind::Click:
      out << "click " << targetName(e.a, e.x, e.y);
      break;
    case EventKind::Start:
      out << "start " << e.a << " " << e.b;
      break;
    case EventKind::Timer1:
      out << "timer1 " << e.a;
      break;
    case EventKind::Timer2:
      out << "timer2 " << e.a;
      break;
    case EventKind::Step:
      out << "step " << e.a;
      break;
    case EventKind::Printer:
      out << "printer " << PrinterNames[static_cast<int>(e.printer)];
      if (e.printer == PrinterMode::FailAfterOps) out << " " << e.b;
      break;
    case EventKind::SpinValue:
      out << "spin " << e.a << " " << e.value;
      break;
    case EventKind::SpinText:
      out << "spintext " << e.a << " \"" << e.text << "\"";
      break;
    case EventKind::Box:
      out << "box " << e.a;
      break;
  }
  return out.str();
}

// Each event ends with a newline, so parseEvents reads the result back line by line.
std::string formatEvents(const std::vector<Event>& events) {
  std::string text;
  for (const Event& e : events) text += formatEvent(e) + "\n";
  return text;
}

// Turns any byte string into events: the first byte picks the event kind and the following bytes
// fill its fields, each reduced into range. The loop checks for the end only before an opcode, and
// maxEvents caps the count.
std::vector<Event> decodeEvents(std::span<const std::uint8_t> bytes, std::size_t maxEvents) {
  std::vector<Event> events;
  ByteReader in(bytes);
  while (!in.done() && events.size() < maxEvents) {
    Event e;
    const int op = in.next() % OpCount;
    switch (op) {
      case OpDigit:
      case 15:
        e.kind = EventKind::Key;
        // Only digits come from this opcode; OpAnyKey below can give any byte from 0 to 255.
        e.a = '0' + in.next() % 10;
        break;
      case OpClear:
        e.kind = EventKind::Key;
        e.a = 'c';
        break;
      case OpAnyKey:
        e.kind = EventKind::Key;
        e.a = in.next();
        break;
      case OpAnswer:
        e.kind = EventKind::Answer;
        break;
      case OpTimer1:
      case OpTimer2:
        e.kind = op == OpTimer1 ? EventKind::Timer1 : EventKind::Timer2;
        e.a = ticksOf(in.next());
        break;
      case OpStart: {
        // One byte gives both fields: n = 10 picks DrillButtons[1] = 29 and 10 / 3 % 4 = 3.
        const int n = in.next();
        e.kind = EventKind::Start;
        e.a = DrillButtons[n % 3];
        e.b = (n / 3) % 4;
        break;
      }
      case OpDown:
        e.kind = EventKind::MouseDown;
        // Coordinates span -100 to 920 in steps of 4 for x, and -50 to 715 in steps of 3 for y.
        e.a = in.next() % 13;
        e.b = in.next() % 3;
        if (e.a == TargetPoint) {
          e.x = in.next() * 4 - 100;
          e.y = in.next() * 3 - 50;
        }
        break;
      case OpUp:
        e.kind = EventKind::MouseUp;
        e.release = static_cast<ReleaseAt>(in.next() % 4);
        e.b = in.next() % 3;
        if (e.release == ReleaseAt::Point) {
          e.x = in.next() * 4 - 100;
          e.y = in.next() * 3 - 50;
        } else if (e.release == ReleaseAt::OtherKey) {
          e.a = in.next() % 11;
        }
        break;
      case OpClick:
        e.kind = EventKind::Click;
        e.a = in.next() % 12;
        break;
      case OpStep:
        e.kind = EventKind::Step;
        // Indexes PanelButtons, so every decoded step is a valid panel button.
        e.a = PanelButtons[in.next() % std::size(PanelButtons)];
        break;
      case OpPrinter:
        e.kind = EventKind::Printer;
        // The failure count of a fail-after printer is one byte, 0 to 255.
        e.printer = static_cast<PrinterMode>(in.next() % 5);
        if (e.printer == PrinterMode::FailAfterOps) e.b = in.next();
        break;
      case OpSpinValue: {
        // n % 4 picks input 1 to 4, and (n / 4) % 3 picks the source of the value: a table edge, a
        // signed byte from -128 to 127, or four raw bytes; n = 9 gives input 2 with raw bytes.
        const int n = in.next();
        e.kind = EventKind::SpinValue;
        e.a = 1 + n % 4;
        switch ((n / 4) % 3) {
          case 0:
            e.value = SpinEdges[in.next() % SpinEdges.size()];
            break;
          case 1:
            e.value = static_cast<std::int8_t>(in.next());
            break;
          default:
            e.value = in.next32();
            break;
        }
        break;
      }
      case OpSpinText: {
        e.kind = EventKind::SpinText;
        e.a = 1 + in.next() % 4;
        // Length 0 to 12, with each character taken from SpinAlphabet by a byte modulo its size.
        const int length = in.next() % 13;
        for (int i = 0; i < length; ++i) e.text += SpinAlphabet[in.next() % SpinAlphabet.size()];
        break;
      }
      case OpBox:
        e.kind = EventKind::Box;
        e.a = 1 + in.next() % 13;
        break;
    }
    events.push_back(std::move(e));
  }
  return events;
}

// Writes bytes that decodeEvents turns back into the same events for values in the ranges decoding
// produces; fields outside those ranges are cut to a byte.
std::vector<std::uint8_t> encodeEvents(const std::vector<Event>& events) {
  std::vector<std::uint8_t> out;
  // Inverts the coordinate formulas by integer division, so only x of the form 4k - 100 and y of
  // the form 3k - 50 come back exactly.
  auto point = [&out](int x, int y) {
    out.push_back(static_cast<std::uint8_t>((x + 100) / 4));
    out.push_back(static_cast<std::uint8_t>((y + 50) / 3));
  };
  // Splits a tick count into ticksOf pieces, hundreds first: 1750 becomes 1600 (byte 255) and 100
  // (byte 240), then 16, 16, 16 and 2 (bytes 15, 15, 15, 1), each after its own opcode.
  auto ticks = [&out](int op, int n) {
    while (n > 0) {
      const int hundreds = n >= 100 ? std::min(n / 100, 16) : 0;
      out.push_back(static_cast<std::uint8_t>(op));
      if (hundreds > 0) {
        out.push_back(static_cast<std::uint8_t>(239 + hundreds));
        n -= hundreds * 100;
      } else {
        const int single = std::min(n, 16);
        out.push_back(static_cast<std::uint8_t>(single - 1));
        n -= single;
      }
    }
  };
  for (const Event& e : events) {
    switch (e.kind) {
      case EventKind::Key:
        if (e.a >= '0' && e.a <= '9') {
          out.push_back(OpDigit);
          out.push_back(static_cast<std::uint8_t>(e.a - '0'));
        } else if (e.a == 'c') {
          out.push_back(OpClear);
        } else {
          out.push_back(OpAnyKey);
          out.push_back(static_cast<std::uint8_t>(e.a));
        }
        break;
      case EventKind::Answer:
        out.push_back(OpAnswer);
        break;
      case EventKind::Timer1:
        ticks(OpTimer1, e.a);
        break;
      case EventKind::Timer2:
        ticks(OpTimer2, e.a);
        break;
      case EventKind::Start: {
        // The button is found by searching DrillButtons; the byte index + 3 × b inverts the
        // decoder, e.g. 29 with b = 3 gives 1 + 9 = 10.
        int index = 0;
        while (DrillButtons[index] != e.a) ++index;
        out.push_back(OpStart);
        out.push_back(static_cast<std::uint8_t>(index + 3 * e.b));
        break;
      }
      case EventKind::MouseDown:
        out.push_back(OpDown);
        out.push_back(static_cast<std::uint8_t>(e.a));
        out.push_back(static_cast<std::uint8_t>(e.b));
        if (e.a == TargetPoint) point(e.x, e.y);
        break;
      case EventKind::MouseUp:
        out.push_back(OpUp);
        out.push_back(static_cast<std::uint8_t>(e.release));
        out.push_back(static_cast<std::uint8_t>(e.b));
        if (e.release == ReleaseAt::Point) point(e.x, e.y);
        if (e.release == ReleaseAt::OtherKey) out.push_back(static_cast<std::uint8_t>(e.a));
        break;
      case EventKind::Click:
        out.push_back(OpClick);
        out.push_back(static_cast<std::uint8_t>(e.a));
        break;
      case EventKind::Step: {
        // The button is found by searching PanelButtons, and its index is what decoding uses.
        std::uint8_t index = 0;
        while (PanelButtons[index] != e.a) ++index;
        out.push_back(OpStep);
        out.push_back(index);
        break;
      }
      case EventKind::Printer:
        out.push_back(OpPrinter);
        out.push_back(static_cast<std::uint8_t>(e.printer));
        // The count is capped at 255 because the decoder reads one byte for it.
        if (e.printer == PrinterMode::FailAfterOps)
          out.push_back(static_cast<std::uint8_t>(std::min(e.b, 255)));
        break;
      case EventKind::SpinValue:
        out.push_back(OpSpinValue);
        // The operand byte (input - 1) + 8 makes n % 4 the input and (n / 4) % 3 = 2 the raw
        // source, e.g. input 3 gives byte 10; the value follows in the four little-endian bytes
        // next32 reads.
        out.push_back(static_cast<std::uint8_t>((e.a - 1) + 4 * 2));  // raw 32-bit value
        for (int i = 0; i < 4; ++i)
          out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(e.value) >> (8 * i)));
        break;
      case EventKind::SpinText: {
        out.push_back(OpSpinText);
        // The decoder adds 1 back. Characters outside SpinAlphabet are dropped and at most 12 are
        // kept, matching the decoder's length range; each is written as its first position in the
        // alphabet.
        out.push_back(static_cast<std::uint8_t>(e.a - 1));
        std::string kept;
        for (char c : e.text)
          if (SpinAlphabet.find(c) != std::string_view::npos && kept.size() < 12) kept += c;
        out.push_back(static_cast<std::uint8_t>(kept.size()));
        for (char c : kept) out.push_back(static_cast<std::uint8_t>(SpinAlphabet.find(c)));
        break;
      }
      case EventKind::Box:
        out.push_back(OpBox);
        // Stored as a - 1 because the decoder computes 1 + byte % 13.
        out.push_back(static_cast<std::uint8_t>(e.a - 1));
        break;
    }
  }
  return out;
}

}  // namespace fuzz
