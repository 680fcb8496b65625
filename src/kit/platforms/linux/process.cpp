// The process on POSIX: its clock, its signals, its standard descriptors.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "kit/platform.h"

namespace kit {
namespace {

volatile std::sig_atomic_t endSignal = 0;

// Nothing but async-signal-safe work here.
void NoteEndSignal(int signal) { endSignal = signal; }

}  // namespace

std::uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

void InstallEndSignals() {
  struct sigaction noting {};
  noting.sa_handler = NoteEndSignal;
  sigemptyset(&noting.sa_mask);
  // Restarted: library calls need not cope with EINTR; the waits time out
  // on their own within a frame or so.
  noting.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &noting, nullptr);
  }

  struct sigaction ignoring {};
  ignoring.sa_handler = SIG_IGN;
  sigemptyset(&ignoring.sa_mask);
  for (const int signal : {SIGPIPE, SIGXFSZ}) sigaction(signal, &ignoring, nullptr);
}

bool EndSignalReceived() { return endSignal != 0; }

// A program that is only ever ended has nothing to save before.
bool TakeSaveRequest() { return false; }
bool TakeSaveStoodIn() { return false; }

void FillClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, so this one.
    if (open("/dev/null", O_RDWR) == -1) return;
  }
}

}  // namespace kit
