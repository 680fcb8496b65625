// Reads what frame_probe.so recorded.
//   probe_report now FILE            -> "<now ns> <frames> <presents> <pixels presented> <allocations>"
//   probe_report pacing FILE FROM TO -> "<intervals> <median ms> <p99 ms>" between frames
//                                       that started from FROM to TO (ns)
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame_probe.h"

namespace {

// Reads the same clock as the recorded frame starts, so a time printed by "now" can be handed back
// as FROM or TO of "pacing".
std::uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Sorts its own copy and takes the nearest rank: of 5 values, 0.5 gives index 2 (2.5 cut off) and
// 0.99 index 4 (4.46 cut off). The values must not be empty, as size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s now FILE | pacing FILE FROM_NS TO_NS\n", argv[0]);
    return 2;
  }
  const int file = open(argv[2], O_RDONLY);
  void* mapped = file < 0 ? MAP_FAILED : mmap(nullptr, sizeof(bench::ProbeRecord), PROT_READ, MAP_SHARED, file, 0);
  if (mapped == MAP_FAILED) {
    std::perror(argv[2]);
    return 1;
  }
  const auto* record = static_cast<const bench::ProbeRecord*>(mapped);
  if (record->magic != bench::probeMagic) {
    std::fprintf(stderr, "%s: not a frame probe record\n", argv[2]);
    return 1;
  }
  if (std::strcmp(argv[1], "now") == 0) {
    std::printf("%" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n", NowNs(), record->frames,
                record->presents, record->presentedPixels, record->allocations);
    return 0;
  }
  if (std::strcmp(argv[1], "pacing") == 0 && argc == 5) {
    const std::uint64_t from = std::strtoull(argv[3], nullptr, 10);
    const std::uint64_t to = std::strtoull(argv[4], nullptr, 10);
    // The frame count runs on past the array: after 70000 frames only 65536 start times can be
    // read.
    const std::size_t kept = std::min<std::uint64_t>(record->frames, bench::probeCapacity);
    std::vector<double> intervals;
    // An interval counts only if both its frames lie in the window: starts at 90, 100, 116 and 133
    // with FROM 100 and TO 120 leave one interval, 16.
    for (std::size_t i = 1; i < kept; ++i) {
      const std::uint64_t start = record->frameStartNs[i - 1];
      if (start >= from && record->frameStartNs[i] <= to)
        intervals.push_back(static_cast<double>(record->frameStartNs[i] - start) / 1e6);
    }
    // Percentile cannot take an empty list, so this has to come before it.
    if (intervals.empty()) {
      std::fprintf(stderr, "no frames in the window\n");
      return 1;
    }
    std::printf("%zu %.3f %.3f\n", intervals.size(), Percentile(intervals, 0.5), Percentile(intervals, 0.99));
    return 0;
  }
  std::fprintf(stderr, "unknown command %s\n", argv[1]);
  return 2;
}
