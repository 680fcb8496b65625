// Every heap allocation of the process counted, C's and C++'s alike (SDL,
// FreeType and the standard library all end in malloc), with the bytes live.
// Linking counting_allocator.cpp into a program replaces malloc for all of
// it; under AddressSanitizer, which owns malloc, nothing is counted.
#pragma once

#include <cstdint>

namespace bench {

struct HeapCount {
  std::int64_t allocations = 0;  // malloc, calloc, realloc to a new block, and their kin
  std::int64_t liveBytes = 0;
};

// false where the allocator is not ours to count.
bool CountingHeap();
HeapCount Heap();

// Allocations made while one of these is alive count as the kit's.
class InKit {
 public:
  InKit();
  ~InKit();
  InKit(const InKit&) = delete;
  InKit& operator=(const InKit&) = delete;
};
std::int64_t KitAllocations();

}  // namespace bench
