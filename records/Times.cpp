// Calendar arithmetic on days since 1970 (proleptic Gregorian), so that no
// time zone database and no C library time function is involved.
#include "records/Times.h"

#include <cinttypes>
#include <cstdio>

namespace records {
namespace {

constexpr std::int64_t DayMs = 86'400'000;

// Division rounded toward minus infinity, where C++ rounds toward zero: floorDiv(-7, 2) is -3 - 1
// = -4, not -3, so moments before 1970 fall into the day before rather than the day after.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Howard Hinnant's days_from_civil and civil_from_days.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so that February with its leap day ends the counting year; January
  // and February belong to the year before.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: civilFromDays(daysFromCivil(y, m, d)) gives y, m, d back for any
// valid date, and parseIsoTime relies on that round trip.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Reads exactly n digits at text[at…].
bool digits(std::string_view text, std::size_t at, std::size_t n, int& value) {
  if (at + n > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string isoTime(const Moment& at) {
  // Shifts to the offset's wall clock before splitting, so the printed fields are local time: ms 0
  // with offset 540 prints 1970-01-01T09:00:00.000+09:00.
  const std::int64_t local = at.ms + std::int64_t{at.offsetMinutes} * 60'000;
  // Floor division keeps inDay within 0 to DayMs - 1 for negative moments: ms -1 at offset 0 gives
  // day -1 and inDay 86,399,999, printed as 1969-12-31T23:59:59.999+00:00.
  const std::int64_t days = floorDiv(local, DayMs);
  const std::int64_t inDay = local - days * DayMs;
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  civilFromDays(days, year, month, day);
  const int offset = at.offsetMinutes < 0 ? -at.offsetMinutes : at.offsetMinutes;
  char text[48];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", year,
                month, day, static_cast<int>(inDay / 3'600'000),
                static_cast<int>(inDay / 60'000 % 60), static_cast<int>(inDay / 1000 % 60),
                static_cast<int>(inDay % 1000), at.offsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

// Accepts only the exact 29-character form isoTime writes, so text without milliseconds or without
// an offset fails.
std::optional<Moment> parseIsoTime(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SS.mmm+HH:MM
  if (t.size() != 29 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || t[19] != '.' || (t[23] != '+' && t[23] != '-') || t[26] != ':')
    return std::nullopt;
  int year, month, day, hour, minute, second, milli, offsetHours, offsetMinutes;
  if (!digits(t, 0, 4, year) || !digits(t, 5, 2, month) || !digits(t, 8, 2, day) ||
      !digits(t, 11, 2, hour) || !digits(t, 14, 2, minute) || !digits(t, 17, 2, second) ||
      !digits(t, 20, 3, milli) || !digits(t, 24, 2, offsetHours) ||
      !digits(t, 27, 2, offsetMinutes))
    return std::nullopt;
  // The digit counts already bound each field; these checks reject values past a clock's range,
  // and the day is checked against its month below.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59 || offsetHours > 18 || offsetMinutes > 59)
    return std::nullopt;
  const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month),
                                          static_cast<unsigned>(day));
  // A day past the month's end (a 31st of April) is not a date.
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  civilFromDays(days, y, m, d);
  // Example: 2026-04-31 counts as 2026-05-01, whose month 5 is not 4.
  if (static_cast<int>(m) != month) return std::nullopt;
  const int offset = (t[23] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
  const std::int64_t local = days * DayMs + hour * 3'600'000LL + minute * 60'000LL +
                             second * 1000LL + milli;
  // The text is local time, so UTC is local minus the offset: 09:00 at +09:00 on 1970-01-01 gives
  // ms 0 and offset 540.
  return Moment{local - std::int64_t{offset} * 60'000, offset};
}

std::string secondsText(std::int64_t ms) {
  char text[32];
  const char* sign = ms < 0 ? "-" : "";
  // Negates in unsigned arithmetic, so the most negative int64 also has a magnitude; -2345 prints
  // -2.345 and 5 prints 0.005.
  const std::uint64_t magnitude =
      ms < 0 ? 0 - static_cast<std::uint64_t>(ms) : static_cast<std::uint64_t>(ms);
  std::snprintf(text, sizeof text, "%s%" PRIu64 ".%03" PRIu64, sign, magnitude / 1000,
                magnitude % 1000);
  return text;
}

std::optional<std::int64_t> msFromSecondsText(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  // The whole part is required and kept to 12 digits, so ms stays far inside int64; at most three
  // decimals are taken, and a second dot fails the digit check below.
  if (whole.empty() || whole.size() > 12 || fraction.size() > 3) return std::nullopt;
  std::int64_t ms = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    ms = ms * 10 + (c - '0');
  }
  std::int64_t part = 0;
  // Missing decimals count as zeros: "2.5" gives 2 * 1000 + 500 = 2500, and "2" or "2." give 2000.
  for (std::size_t i = 0; i < 3; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    part = part * 10 + (c - '0');
  }
  ms = ms * 1000 + part;
  return negative ? -ms : ms;
}

}  // namespace records
