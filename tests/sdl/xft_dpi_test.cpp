// Xft.dpi read from the root window's resources as desktops leave them:
// xrdb keeps them sorted, so Xcursor.* and Xft.antialias come before it,
// and other resources after.
#include "kit/platforms/linux/xft_dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(XftDpi, FoundAmongTheDesktopsOtherResources) {
  const struct {
    const char* what;
    const char* resources;
    double dpi;
  } cases[] = {
      {"alone", "Xft.dpi:\t192\n", 192},
      {"after Xcursor and Xft.antialias, as a desktop sets them",
       "Xcursor.size:\t24\nXcursor.theme:\tAdwaita\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"
       "Xft.hintstyle:\thintslight\nXft.rgba:\trgb\n",
       192},
      {"last, without a newline", "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t288", 288},
      {"a fraction", "Xft.antialias:\t1\nXft.dpi:\t144.5\n", 144.5},
      {"none", "Xcursor.size:\t24\nXft.antialias:\t1\n", 96},
      {"nothing at all", "", 96},
      {"a longer name is not it", "Xft.dpiScale:\t3\nXft.dpi:\t120\n", 120},
      {"not at a line's start", "*Xft.dpi:\t192\nfoo.Xft.dpi:\t144\n", 96},
      {"no number", "Xft.antialias:\t1\nXft.dpi:\tlarge\n", 96},
      {"zero", "Xft.dpi:\t0\n", 96},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::sdl::XftDpi(c.resources), c.dpi) << c.what;
}

}  // namespace
