// The game's icon for its window, as the window manager shows it in the task
// bar and the window switcher. The build makes its pixels from
// packaging/windows/7down.ico (scripts/make_window_icon.py).
#pragma once

#include <array>

#include "kit/sdl/icon_image.h"

namespace kit::sdl {

// Smallest first.
extern const std::array<IconImage, 4> windowIcon;

}  // namespace kit::sdl
