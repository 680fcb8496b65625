// Preloaded into the game (LD_PRELOAD) with SEVENDOWN_PROBE_FILE naming a
// file: stands in front of the frame timer's sleep, SDL's window-surface
// calls and the C heap, notes each in the file, then passes the call on.
#include "frame_probe.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// glibc's own allocator under its exported names: the heap is passed on
// without dlsym, which itself allocates.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

bench::ProbeRecord* Record() {
  static bench::ProbeRecord* record = [] {
    const char* path = std::getenv("SEVENDOWN_PROBE_FILE");
    if (!path) return static_cast<bench::ProbeRecord*>(nullptr);
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ftruncate(file, sizeof(bench::ProbeRecord)) != 0) return static_cast<bench::ProbeRecord*>(nullptr);
    void* shared = mmap(nullptr, sizeof(bench::ProbeRecord), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    if (shared == MAP_FAILED) return static_cast<bench::ProbeRecord*>(nullptr);
    auto* made = static_cast<bench::ProbeRecord*>(shared);
    made->magic = bench::probeMagic;
    return made;
  }();
  return record;
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Nothing in here may allocate: it runs inside malloc.
void Allocated() {
  if (bench::ProbeRecord* record = Record()) __atomic_fetch_add(&record->allocations, 1, __ATOMIC_RELAXED);
}

void Presented(std::uint64_t pixels) {
  if (bench::ProbeRecord* record = Record()) {
    ++record->presents;
    record->presentedPixels += pixels;
  }
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  Allocated();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Allocated();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
  void* moved = __libc_realloc(block, size);
  if (moved && moved != block) Allocated();
  return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
  Allocated();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

// The frame timer sleeps on the X connection with ppoll up to each
// deadline: a sleep that ran out is the start of a frame.
int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask) {
  static const auto next = Next<int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*)>("ppoll");
  const int result = next(fds, count, timeout, mask);
  if (result == 0) {
    if (bench::ProbeRecord* record = Record()) {
      if (record->frames < bench::probeCapacity) record->frameStartNs[record->frames] = NowNs();
      ++record->frames;
    }
  }
  return result;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  Presented(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));
  return next(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  std::uint64_t pixels = 0;
  for (int i = 0; i < count; ++i)
    pixels += static_cast<std::uint64_t>(rects[i].w) * static_cast<std::uint64_t>(rects[i].h);
  Presented(pixels);
  return next(window, rects, count);
}
}
