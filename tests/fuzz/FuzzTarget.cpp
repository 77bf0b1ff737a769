// The fuzzer's entry: one input is a byte string of events run on a fresh
// window. A failed check prints the events in their readable form and stops.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/Events.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    fuzz::runBytes(bytes);
  } catch (const fuzz::InvariantViolation& v) {
    std::fprintf(stderr, "invariant violated: %s\nevents:\n%s", v.what(),
                 fuzz::formatEvents(fuzz::decodeEvents(bytes)).c_str());
    std::abort();
  }
  return 0;
}
