#include "core/Random.h"

#include <time.h>

namespace core {
namespace {

std::uint32_t readClock() {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC_RAW, &now) == 0 || clock_gettime(CLOCK_MONOTONIC, &now) == 0) {
    const auto nanoseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
                             static_cast<std::uint64_t>(now.tv_nsec);
    return static_cast<std::uint32_t>(nanoseconds);
  }
  // Milliseconds since boot, from the coarse clock that cannot fail here.
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace

void Random::ReseedFromClock() { RandomState = clock ? clock() : readClock(); }

void Random::step() { RandomState = RandomState * 134775813u + 1u; }

std::int32_t Random::RandomBelow(std::int32_t n) {
  step();
  if (n <= 0) return 0;
  // The state scales to the range: the high word of state × n.
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(RandomState) *
                                    static_cast<std::uint32_t>(n)) >> 32);
}

double Random::RandomFraction() {
  step();
  return static_cast<double>(RandomState) / 4294967296.0;
}

}  // namespace core
