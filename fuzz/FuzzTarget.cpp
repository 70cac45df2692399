// One libFuzzer program per entry of FuzzEntries.h; FURROW_FUZZ_ENTRY names the entry. A broken
// promise aborts with the entry's message, so libFuzzer keeps the input as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const furrow::fuzz::Entry* entry = furrow::fuzz::findEntry(FURROW_FUZZ_ENTRY);
  if (!entry) {
    std::fprintf(stderr, "no fuzz entry named '%s'\n", FURROW_FUZZ_ENTRY);
    std::abort();
  }
  furrow::fuzz::Problem problem = entry->run({reinterpret_cast<const char*>(data), size});
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", entry->name, problem.c_str());
    std::abort();
  }
  return 0;
}
