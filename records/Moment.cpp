// The wall clock with the local offset from UTC.
#include <chrono>
#include <ctime>

#include "records/Events.h"

namespace records {

Moment now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {ms, static_cast<std::int32_t>(local.tm_gmtoff / 60)};
}

}  // namespace records
