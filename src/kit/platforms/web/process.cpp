// The process in a browser tab: its clock, the page going away as the
// signal that ends the program, and the page hidden as a request to save.
#include <utility>

#include "kit/platform.h"
#include "kit/platforms/web/asked_save.h"
#include "kit/platforms/web/bridge.h"

namespace kit {
namespace {

volatile bool pageGone = false;
volatile bool saveAsked = false;
bool askedSaveNext = false;
bool stoodIn = false;

}  // namespace

// The page's clock stands still within a task (bridge.h): nothing the kit
// waits for can come meanwhile, and a wait is a task of its own.
std::uint64_t MonotonicNs() { return static_cast<std::uint64_t>(SevenDownNow() * 1e6); }

// The page's going away and hiding, as bridge.js listens for them.
void InstallEndSignals() { SevenDownWatchPage(); }

bool EndSignalReceived() { return pageGone; }

bool TakeSaveRequest() {
  const bool asked = saveAsked;
  saveAsked = false;
  // The kit saves at once when asked: the next save is this one.
  if (asked) askedSaveNext = true;
  return asked;
}

bool TakeSaveStoodIn() { return std::exchange(stoodIn, false); }

bool web::TakeAskedSave() { return std::exchange(askedSaveNext, false); }
void web::NoteSaveStoodIn() { stoodIn = true; }

// The page has no closed descriptors to fill.
void FillClosedStandardStreams() {}

}  // namespace kit

void SevenDownPageHidden() { kit::pageGone = true; }
void SevenDownSaveAsked() { kit::saveAsked = true; }
