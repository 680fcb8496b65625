// Every call between the program and the page, both ways. The page's side
// is bridge.js. An import tagged "waits" gives the tab back until the page
// answers, with the program's stack kept: web.cmake makes ASYNCIFY_IMPORTS
// of those, and instruments only the functions a line tagged "waits in"
// names (wildcards of the names in the wasm), which must be all that can be
// on the stack under such a wait. Through a virtual call or a std::function
// the instrumenting cannot see where it leads: a function missing here
// traps ("unreachable") at the wait.
#pragma once

#include <emscripten.h>

extern "C" {

// --- What the program asks of the page (bridge.js) -------------------------------

// The program's functions that may be on the stack while an import waits:
// the page's entries to the game (main, SevenDownFrame); all of the game's
// logic, which may open a box or save anywhere, through the kit's virtual
// calls; of the kit what leads from those calls to a wait (the end and its
// handlers, a kit error, the boxes, the frame timer, streams and the save's
// steps, and the thunks of classes with a second base); std::function's
// calls (the end handlers).
// waits in: main
// waits in: SevenDownFrame
// waits in: game::*
// waits in: kit::KitBase::*
// waits in: kit::Raise*
// waits in: kit::(anonymous namespace)::*
// waits in: kit::*Stream*
// waits in: kit::*Replacement*
// waits in: kit::sdl::SdlKit::*
// waits in: kit::sdl::Run*
// waits in: kit::sdl::FrameWait::*
// waits in: kit::sdl::(anonymous namespace)::*
// waits in: non-virtual thunk to kit::*
// waits in: std::__2::__function::*
// waits in: std::__2::function*

// The clock (performance.now, ms), read once a task: the page delivers
// nothing to the program within one, and the kit reads it some ten times a
// frame.
double SevenDownNow();
// At the end of each frame: the page's timer armed to call SevenDownFrame
// at deadlineMs, or at once when the page wakes it.
void SevenDownNextFrame(unsigned ms, double deadlineMs);
// A box's wait, up to deadlineMs unless the page wakes it: the page's
// events come only while the program is not running.
void SevenDownSleepUnlessWoken(unsigned ms, double deadlineMs);  // waits
// At a save's start: its turn among the site's tabs and the stored file; 0,
// or 1 when another tab kept its turn for waitMs. A save the page asked for
// (asked 1) does not wait: where the turn is taken it goes to the tab's
// stand-in, and the page asks again once the turn is free.
int SevenDownBeginSave(const char* path, int waitMs, int asked);  // waits
// At a save's end, also one whose turn never came: the other tabs' turn.
void SevenDownEndSave();
// When a save has put its file in place: the bytes into the browser's
// storage; 0 once there, 1 for the save's write error, 2 when they went only
// to the tab's stand-in.
int SevenDownKeepSaved(const char* path, const char* bytes, int size);  // waits
// At each present: the changed area of the window's pixels onto the canvas.
void SevenDownPutArea(const void* pixels, int width, int height, int x, int y, int w, int h);
// When the frame's texts have changed: each string drawn, its place and
// whether it is a button, as JSON (kit/text_layer.h), for the page's text
// layer over the canvas. box 1: those of a box open over the game, focus
// the index of its button that has the focus; none when the box is gone.
void SevenDownShowTexts(const char* texts, int box, int focus);
// When the whole seconds left on the frame's time bar change (at most once
// a second): -1 where there is no bar or its pace is not known yet.
void SevenDownShowTimeLeft(int seconds);
// When the kit asks the desktop's scale: the game area's device pixels per
// game pixel as the page has it.
double SevenDownShownScale();
// At each present of a box: the caption bar a window manager would draw.
void SevenDownDrawCaption(int left, int top, int width, int scale, const char* caption);
// Once, as the end signals are installed: the page's going away and hiding
// told to the program (SevenDownPageHidden, SevenDownSaveAsked).
void SevenDownWatchPage();
// Just before a stored file's read error ends the program: the ended page
// offers to set the file aside.
void SevenDownReadFailed(const char* path);

// --- What the page calls in the program -------------------------------------------

// The page's timer, from SevenDownNextFrame: the game's next frame, or
// only what came meanwhile handled where it is not due yet.
EMSCRIPTEN_KEEPALIVE void SevenDownFrame();
// At pagehide: the end signal, as SIGTERM on the desktop.
EMSCRIPTEN_KEEPALIVE void SevenDownPageHidden();
// When the page is hidden: a save first, as a hidden page may be discarded.
EMSCRIPTEN_KEEPALIVE void SevenDownSaveAsked();
// When the device pixel ratio or the page's layout changes: the scale asked
// again.
EMSCRIPTEN_KEEPALIVE void SevenDownScaleChanged();
}
