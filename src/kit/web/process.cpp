// The place to start a new platform from: the web's files are the simplest
// implementation of every seam (kit/platform.h).
//
// The process in a browser tab: its clock, and the page going away as the
// signal that ends the program.
#include <emscripten.h>
#include <time.h>

#include "kit/platform.h"

namespace kit {
namespace {

volatile bool pageGone = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void SevenDownPageHidden() { pageGone = true; }

std::uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// A tab closed, navigated away or hidden is what SIGTERM is on the desktop:
// a hidden page may be discarded without another event. The program is
// woken from its wait within the event, while a synchronous write (the
// localStorage copy of a save) still reaches the browser.
void InstallEndSignals() {
  EM_ASM({
    function gone() {
      Module["_SevenDownPageHidden"]();
      if (Module["sevenDownWake"]) Module["sevenDownWake"]();
    }
    addEventListener("pagehide", gone);
    addEventListener(
        "visibilitychange", function() {
          if (document.visibilityState == "hidden") gone();
        });
  });
}

bool EndSignalReceived() { return pageGone; }

// The page has no closed descriptors to fill.
void FillClosedStandardStreams() {}

}  // namespace kit
