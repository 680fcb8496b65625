// Template: the clock, signals, standard streams (kit/platform.h). The
// standard library's steady clock, and a system that never asks the program
// to end or to save.
//
// A real one notes the system's requests to end (a logout, a closed
// terminal, a tab closed) for the game thread to end in order, says when the
// system asks for a save without an end, and opens closed standard streams
// on the null device.
#include <chrono>

#include "kit/platform.h"

namespace kit {

std::uint64_t MonotonicNs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void InstallEndSignals() {}
bool EndSignalReceived() { return false; }
bool TakeSaveRequest() { return false; }
bool TakeSaveStoodIn() { return false; }
void FillClosedStandardStreams() {}

}  // namespace kit
