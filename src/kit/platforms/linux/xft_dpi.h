// Xft.dpi among the lines of the root window's resources, as xrdb leaves
// them ("Xft.dpi:\t192"): desktops set it from their scaling setting, with
// other resources around it (Xcursor.*, Xft.antialias sort before it).
#pragma once

#include <string_view>

namespace kit::sdl {

// Its value, 96 without one (or with one that is no positive number).
double XftDpi(std::string_view resources);

}  // namespace kit::sdl
