// The program's one pseudo-random generator: a 32-bit linear congruential
// sequence, reseeded from the system's high-resolution clock by the shuffles.
#pragma once

#include <cstdint>
#include <functional>

namespace core {

class Random {
 public:
  std::uint32_t RandomState = 0;

  // The low 32 bits of the monotonic high-resolution counter, or the
  // milliseconds since boot when that cannot be read.
  void ReseedFromClock();
  // 0 ≤ x < n for n > 0; 0 for n ≤ 0. Steps the generator in every case.
  std::int32_t RandomBelow(std::int32_t n);
  // 0 ≤ x < 1.
  double RandomFraction();

  // Tests may replace the clock.
  std::function<std::uint32_t()> clock;

 private:
  void step();
};

}  // namespace core
