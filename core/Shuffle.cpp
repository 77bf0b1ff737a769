#include "core/Shuffle.h"

#include <algorithm>
#include <utility>

namespace core {

void shuffleProblems(std::span<TProblem> table, std::int32_t count, Random& random) {
  random.ReseedFromClock();
  const std::int32_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(table.size()));
  if (n <= 0) return;
  for (std::int32_t i = 0; i < n; ++i) {
    // The partner comes from 0 to n − 2, the same range at every step: the
    // last record is never drawn as a partner but still moves when i reaches it.
    const std::int32_t a = random.RandomBelow(n - 1);
    TProblem& p = table[static_cast<std::size_t>(i)];
    TProblem& q = table[static_cast<std::size_t>(a)];
    std::swap(p.Divisor, q.Divisor);
    std::swap(p.Quotient, q.Quotient);
    std::swap(p.Dividend, q.Dividend);
    std::swap(p.Remainder, q.Remainder);
  }
}

}  // namespace core
