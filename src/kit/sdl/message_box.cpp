#include "kit/sdl/message_box.h"

#include <optional>

#include "kit/platform.h"
#include "kit/sdl/glyph_font.h"
#include "kit/sdl/screen_scale.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// Long enough to sleep, short enough that a signal ends the program at once.
constexpr int waitMs = 100;

std::optional<Uint32> WindowIdOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return std::nullopt;
  }
}

bool IsInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return true;
    default: return false;
  }
}

bool DisplayChanged(const SDL_Event& event, Uint32 windowId) {
  return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED &&
         event.window.windowID == windowId;
}

std::optional<BoxAnswer> Dispatch(BoxWindow& box, const BoxLoop& loop, const SDL_Event& event) {
  // The game's window on another screen is the kit's business, also where
  // the box is drawn on that window (the page's canvas).
  if (DisplayChanged(event, loop.ownerId)) {
    if (loop.forOwner) loop.forOwner(event);
    return std::nullopt;
  }
  // A click on the game's window gives it the focus; the box takes it
  // back, so that its keys still answer it.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED &&
      event.window.windowID == loop.ownerId)
    SDL_RaiseWindow(box.Window());
  switch (RouteWhileBoxOpen(event, box.Id())) {
    case BoxRoute::box: return box.Handle(event);
    case BoxRoute::owner:
      if (loop.forOwner) loop.forOwner(event);
      break;
    case BoxRoute::drop: break;
  }
  return std::nullopt;
}

// What has come so far, without pumping again: a moving pointer cannot keep
// the loop from its other duties.
bool TakeQueued(SDL_Event& event) { return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; }

}  // namespace

BoxRoute RouteWhileBoxOpen(const SDL_Event& event, Uint32 boxId) {
  const auto windowId = WindowIdOf(event);
  if (windowId && *windowId == boxId) return BoxRoute::box;
  if (IsInput(event)) return BoxRoute::drop;
  // A window that owns a modal box cannot be closed meanwhile: its close
  // button is no request for later either.
  if (event.type == SDL_QUIT) return BoxRoute::drop;
  if (event.type == SDL_WINDOWEVENT &&
      (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
       event.window.event == SDL_WINDOWEVENT_TAKE_FOCUS || event.window.event == SDL_WINDOWEVENT_CLOSE))
    return BoxRoute::drop;
  return BoxRoute::owner;
}

BoxAnswer RunBox(BoxWindow& box, const BoxLoop& loop) {
  // Not SDL_WaitEventTimeout: on X11, an event that arrives during its wait
  // makes SDL send a wake-up to the box's window over a second connection.
  // The server can take that request after the box's destruction, sent over
  // the first one; Xlib then reports BadWindow at the next box and ends the
  // program.
  FrameWait wait(box.Window());
  for (;;) {
    SDL_PumpEvents();
    SDL_Event event;
    bool ownDensity = false;
    while (TakeQueued(event)) {
      if (const auto answer = Dispatch(box, loop, event)) return *answer;
      if (DisplayChanged(event, box.Id()) && box.Id() != loop.ownerId) ownDensity = true;
    }
    if (loop.followScale) loop.followScale(box, ownDensity);
    if (loop.interrupted && loop.interrupted()) return BoxAnswer::interrupted;
    box.Present();
    if (loop.eachTurn) loop.eachTurn(box);
    wait.Sleep(MonotonicNs() + static_cast<std::uint64_t>(waitMs) * 1000000u);
  }
}

void DrainAfterBox(Uint32 boxId, const BoxLoop& loop) {
  SDL_PumpEvents();
  SDL_Event event;
  while (TakeQueued(event)) {
    if (RouteWhileBoxOpen(event, boxId) == BoxRoute::owner && loop.forOwner) loop.forOwner(event);
  }
}

BoxScale::BoxScale(std::function<int()> ownerScale, std::function<void()> redrawOwner,
                   std::function<Fonts(int)> fontsAt)
    : ownerScale_(std::move(ownerScale)), redrawOwner_(std::move(redrawOwner)), fontsAt_(std::move(fontsAt)) {
  box_ = owner_ = ownerScale_();
}

void BoxScale::Follow(BoxWindow& box, bool ownDensity) {
  const int ownerScale = ownerScale_();
  const bool ownerRescaled = ownerScale != owner_;
  if (ownerRescaled) {
    owner_ = box_ = ownerScale;
    // The game draws no frame until the box is answered: behind the box its
    // last one shows at the new scale.
    redrawOwner_();
  }
  if (ownDensity) box_ = ScaleOnScreen(box.Window(), box.Layout().width, box.Layout().height);
  // Drawn on the game's window, the box is laid over its new frame.
  if (!ownerRescaled && box_ == box.Scale()) return;
  auto [font, images] = fontsAt_(box_);
  box.Rescale(box_, std::move(font), std::move(images));
}

}  // namespace kit::sdl
