#include "kit/sdl/message_box.h"

#include <iostream>

namespace kit::sdl {

bool ShowBox(const ShowMessageBoxFunction& show, SDL_Window* parent, const std::string& caption,
             const std::string& text, bool warn, bool withCancel) {
  // Enter answers OK; Escape answers Cancel, or OK where that is all there is.
  const Uint32 okFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                         (withCancel ? Uint32{0} : Uint32{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT});
  const SDL_MessageBoxButtonData buttons[] = {
      {okFlags, okButton, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, cancelButton, "Abbrechen"},
  };
  const MessageBoxData box{{
      static_cast<Uint32>(warn ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION),
      parent,
      caption.c_str(),
      text.c_str(),
      withCancel ? 2 : 1,
      buttons,
      nullptr,
  }};
  int pressed = cancelButton;
  if (show(box, pressed) < 0) {
    std::cerr << caption << ": " << text << " (" << SDL_GetError() << ")" << std::endl;
    return false;
  }
  // Closing the box through the window manager gives -1.
  return pressed == okButton;
}

bool BelongsToTheBox(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    default: return false;
  }
}

}  // namespace kit::sdl
