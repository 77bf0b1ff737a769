// The day the page-measuring tools count their periods back from: noon of
// a day given as YYYY-MM-DD on the command line, in Japan's offset.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>

#include "records/Events.h"

namespace tools {

inline std::optional<records::Moment> noonOf(const char* day) {
  constexpr std::int32_t Offset = 9 * 60;
  int y = 0, m = 0, d = 0;
  if (!day || std::sscanf(day, "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
  const std::chrono::sys_days date = std::chrono::year(y) / m / d;
  return records::Moment{
      (std::chrono::sys_seconds(date).time_since_epoch().count() + 12 * 3600 - Offset * 60) * 1000, Offset};
}

}  // namespace tools
