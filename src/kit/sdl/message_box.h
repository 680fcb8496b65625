// Notify and Confirm as the kit's own modal box: its event loop, and which
// events of that time are the box's, the game's, or nobody's.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <utility>

#include "kit/sdl/box_window.h"

namespace kit::sdl {

struct BoxLoop {
  Uint32 ownerId = 0;
  // The kit's own handling, for what reaches the game's window while the
  // box is open and is no input: a close request, an expose.
  std::function<void(const SDL_Event&)> forOwner;
  // Whether the program is to end now (a signal came).
  std::function<bool()> interrupted;
  // Runs once per turn of the loop, after the box has drawn itself and
  // before it waits for events; the tests push their events here.
  std::function<void(BoxWindow&)> eachTurn;
  // After the events of each turn, before the box draws itself: where the
  // game's scale has changed meanwhile, or the box's own window was moved
  // to a screen of another density (ownDensity), the box follows.
  std::function<void(BoxWindow& box, bool ownDensity)> followScale;
};

enum class BoxRoute {
  box,    // the box's own
  owner,  // the kit handles it as always
  drop,   // input that no one is to see
};

// While a box with this id is open (and, once it is gone, for what is still
// queued from that time): the game's window takes no input, and the focus
// moving to the box and back is no switch to another program.
BoxRoute RouteWhileBoxOpen(const SDL_Event& event, Uint32 boxId);

// Until the box is answered or the program is to end.
BoxAnswer RunBox(BoxWindow& box, const BoxLoop& loop);

// After the box is destroyed: the events still queued from its time.
void DrainAfterBox(Uint32 boxId, const BoxLoop& loop);

// What an open box is drawn at (BoxLoop::followScale): the game's scale
// when that changed, or its own window's density's when that did.
class BoxScale {
 public:
  // The font a box is laid out in and its glyphs at a scale (none at 1).
  using Fonts = std::pair<std::unique_ptr<GlyphFont>, std::unique_ptr<GlyphFont>>;

  // ownerScale: the game's scale now; redrawOwner draws the game's last
  // frame again at it.
  BoxScale(std::function<int()> ownerScale, std::function<void()> redrawOwner, std::function<Fonts(int)> fontsAt);
  void Follow(BoxWindow& box, bool ownDensity);

 private:
  std::function<int()> ownerScale_;
  std::function<void()> redrawOwner_;
  std::function<Fonts(int)> fontsAt_;
  int box_;    // what the box is to be drawn at
  int owner_;  // the game's scale the box last followed
};

}  // namespace kit::sdl
