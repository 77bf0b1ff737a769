// Puts a freshly built list in random order: reseeds the generator, then
// trades every record with a partner drawn from 0 to n − 2. Only the four
// problem fields move; Status stays with its index.
#pragma once

#include <cstdint>
#include <span>

#include "core/Problem.h"
#include "core/Random.h"

namespace core {

// Shuffles the first `count` records of `table` (none when count ≤ 0, never
// past the end of the table), after reseeding `random` from the clock.
void shuffleProblems(std::span<TProblem> table, std::int32_t count, Random& random);

}  // namespace core
