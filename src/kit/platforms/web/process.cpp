// The process in a browser tab: its clock, the page going away as the
// signal that ends the program, and the page hidden as a request to save.
#include <emscripten.h>
#include <time.h>

#include "kit/platform.h"

namespace kit {
namespace {

volatile bool pageGone = false;
volatile bool saveAsked = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void SevenDownPageHidden() { pageGone = true; }
extern "C" EMSCRIPTEN_KEEPALIVE void SevenDownSaveAsked() { saveAsked = true; }

std::uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// A tab closed, navigated away or reloaded is what SIGTERM is on the
// desktop. The program is woken from its wait within the event, while a
// synchronous write (the localStorage copy of a save) still reaches the
// browser. A tab switched away plays on, as a covered window does; but a
// hidden page may be discarded without another event, so it saves first.
void InstallEndSignals() {
  EM_ASM({
    function wake() {
      if (Module["sevenDownWake"]) Module["sevenDownWake"]();
    }
    addEventListener(
        "pagehide", function() {
          Module["_SevenDownPageHidden"]();
          wake();
        });
    addEventListener(
        "visibilitychange", function() {
          if (document.visibilityState != "hidden") return;
          Module["_SevenDownSaveAsked"]();
          wake();
        });
  });
}

bool EndSignalReceived() { return pageGone; }

bool TakeSaveRequest() {
  const bool asked = saveAsked;
  saveAsked = false;
  return asked;
}

// The page has no closed descriptors to fill.
void FillClosedStandardStreams() {}

}  // namespace kit
