// The font the game asks for, %windir%\fonts\Arial.ttf, is found by its own
// path on Windows; with windir unset, "\fonts\Arial.ttf" names the working
// folder's drive and is not taken.
#include "kit/sdl/font_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WindowsFontPath, OnlyAPathWithItsDriveIsTaken) {
  struct Case {
    std::string requested;
    std::vector<std::string> tried;
    std::string expected;
  };
  const Case cases[] = {
      {"C:\\windows\\fonts\\Arial.ttf", {"C:\\windows\\fonts\\Arial.ttf"}, "C:\\windows\\fonts\\Arial.ttf"},
      {"\\fonts\\Arial.ttf", {}, ""},
      {"/fonts/Arial.ttf", {}, ""},
      {"fonts\\Arial.ttf", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    std::vector<std::string> tried;
    std::string asked;
    const kit::sdl::FontLookup lookup{
        [&](const std::string& path) {
          tried.push_back(path);
          return true;
        },
        [&](const std::string& family) -> std::optional<kit::FontMatch> {
          asked = family;
          return std::nullopt;  // no font matcher on Windows
        },
    };
    EXPECT_EQ(kit::sdl::FindFontFile(c.requested, lookup), c.expected);
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(asked, c.expected.empty() ? "Arial" : "");
  }
}

}  // namespace
