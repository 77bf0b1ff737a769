// The bands of the share missed, compared as whole numbers.
#include "records/MissShare.h"

#include <algorithm>
#include <limits>

namespace records {

MissBand missBand(std::int64_t missed, std::int64_t shown) {
  if (shown <= 0) return MissBand::NotAsked;
  missed = std::clamp<std::int64_t>(missed, 0, shown);
  if (missed == 0) return MissBand::NoneMissed;
  // Compared as whole numbers, so that 10 of 100 is 10 % exactly; counts
  // too large to multiply are scaled down first.
  constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max() / 100;
  while (shown > Largest) {
    shown /= 100;
    missed /= 100;
  }
  if (missed * 100 <= shown * 10) return MissBand::UpTo10;
  if (missed * 100 <= shown * 25) return MissBand::UpTo25;
  return MissBand::Over25;
}

}  // namespace records
