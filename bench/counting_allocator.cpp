/*
 * Replaces the C allocation functions with ones that pass each call to glibc and keep running
 * totals in shared atomics. A block is counted after glibc hands it out and its bytes are taken
 * off before glibc gets it back, because the size is read from the block itself. InKit guards
 * raise a per-thread depth, and allocations made while it is above zero also go to the kit's
 * total.
 */
#include "counting_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define SEVENDOWN_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEVENDOWN_COUNT_HEAP 0
#endif
#endif
#ifndef SEVENDOWN_COUNT_HEAP
#define SEVENDOWN_COUNT_HEAP 1
#endif

namespace bench {
namespace {

std::atomic<std::int64_t> allocations{0};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> kitAllocations{0};
// A depth rather than a flag, so guards can nest: with two open it is 2, and closing the inner one
// leaves 1.
thread_local int kitDepth = 0;

}  // namespace

bool CountingHeap() { return SEVENDOWN_COUNT_HEAP != 0; }

HeapCount Heap() { return {allocations.load(), liveBytes.load()}; }

InKit::InKit() { ++kitDepth; }
InKit::~InKit() { --kitDepth; }
std::int64_t KitAllocations() { return kitAllocations.load(); }

#if SEVENDOWN_COUNT_HEAP
namespace {

void Allocated(void* block) {
  if (!block) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  // The usable size can exceed the size asked for; Freed reads the same figure, so nothing needs
  // storing.
  liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  if (kitDepth > 0) kitAllocations.fetch_add(1, std::memory_order_relaxed);
}

void Freed(void* block) {
  if (block) liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace
#endif

}  // namespace bench

#if SEVENDOWN_COUNT_HEAP
// glibc's own allocator under its internal names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  bench::Allocated(block);
  return block;
}

void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  bench::Allocated(block);
  return block;
}

void* realloc(void* block, std::size_t size) {
  if (!block) return malloc(size);
  // Read before the call, which may free the block.
  const auto before = static_cast<std::int64_t>(malloc_usable_size(block));
  void* moved = __libc_realloc(block, size);
  // Null for a non-zero size means failure: the old block stays live and the totals stand.
  if (moved || size == 0) {
    bench::liveBytes.fetch_sub(before, std::memory_order_relaxed);
    if (moved) bench::liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(moved)));
    // Growing in place from 24 to 40 usable bytes adds 16 live bytes but no allocation.
    if (moved && moved != block) {
      bench::allocations.fetch_add(1, std::memory_order_relaxed);
      if (bench::kitDepth > 0) bench::kitAllocations.fetch_add(1, std::memory_order_relaxed);
    }
  }
  return moved;
}

void free(void* block) {
  bench::Freed(block);
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  bench::Allocated(block);
  return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *result = block;
  return 0;
}
}
#endif
