#include "kit/sdl/signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace kit::sdl {
namespace {

volatile std::sig_atomic_t endSignal = 0;

// Nothing but async-signal-safe work here.
void NoteEndSignal(int signal) { endSignal = signal; }

}  // namespace

void InstallEndSignals() {
  struct sigaction noting {};
  noting.sa_handler = NoteEndSignal;
  sigemptyset(&noting.sa_mask);
  // Restarted: library calls need not cope with EINTR; the waits time out
  // on their own within a frame or so.
  noting.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // Whoever started us ignoring it (nohup, a shell's background job) meant
    // it to be ignored.
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &noting, nullptr);
  }

  struct sigaction ignoring {};
  ignoring.sa_handler = SIG_IGN;
  sigemptyset(&ignoring.sa_mask);
  sigaction(SIGPIPE, &ignoring, nullptr);
}

bool EndSignalReceived() { return endSignal != 0; }

}  // namespace kit::sdl
