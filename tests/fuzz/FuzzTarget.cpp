// The fuzzer's entry: one input is a byte string of events run on a fresh
// window. A failed check prints the events in their readable form and stops.
//
// A long campaign, in the fuzz preset (clang, ASan + UBSan):
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_events
//   mkdir -p /tmp/campaign && cp tests/fuzz/corpus/* /tmp/campaign/
//   export ASAN_OPTIONS=malloc_context_size=0:quarantine_size_mb=16
//   build/fuzz/tests/fuzz/fuzz_events -seed=20261216 -runs=10000000 -max_len=128 /tmp/campaign
// Without AddressSanitizer a campaign runs several times faster; the
// fuzz-campaign preset builds that (UBSan only, no comparison tracing):
//   cmake --preset fuzz-campaign && cmake --build --preset fuzz-campaign --target fuzz_events
//   build/fuzz-campaign/tests/fuzz/fuzz_events -seed=20261218 -runs=4200000 -jobs=2 -workers=2 /tmp/campaign
// then keep the smallest set of inputs that reaches everything both reached:
//   mkdir /tmp/merged
//   build/fuzz/tests/fuzz/fuzz_events -merge=1 /tmp/merged tests/fuzz/corpus /tmp/campaign
// and put /tmp/merged in place of tests/fuzz/corpus.
// An input that failed goes into regressions/ (as bytes, or as a readable
// table made with `fuzz_replay --print`), where ctest replays it for good.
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
