// Moments written as ISO 8601 local times with their offset from UTC,
// "2026-12-17T15:02:03.123+09:00", and read back from that form exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/Events.h"

namespace records {

std::string isoTime(const Moment& at);
std::optional<Moment> parseIsoTime(std::string_view text);

// Milliseconds as seconds with three decimals ("2.345"), and back.
std::string secondsText(std::int64_t ms);
std::optional<std::int64_t> msFromSecondsText(std::string_view text);

}  // namespace records
