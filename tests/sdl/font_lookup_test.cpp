// Which font file the game's request ends up with, decided without touching
// the system.
#include "kit/sdl/font_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

using kit::sdl::FindFontFile;
using kit::sdl::FontLookup;
using kit::sdl::FontMatch;

constexpr char liberation[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

struct LookupCase {
  const char* name;
  std::string requested;
  std::set<std::string> readable;
  std::optional<FontMatch> match;  // whatever family is asked for
  std::string expected;
  std::string familyAsked;  // empty: fontconfig is not asked
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class FontFiles : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FontFiles, AreChosenInOrder) {
  const LookupCase& c = GetParam();
  std::string asked;
  const FontLookup lookup{
      [&](const std::string& path) { return c.readable.count(path) > 0; },
      [&](const std::string& family) {
        asked = family;
        return c.match;
      },
  };
  EXPECT_EQ(FindFontFile(c.requested, lookup), c.expected);
  EXPECT_EQ(asked, c.familyAsked);
}

INSTANTIATE_TEST_SUITE_P(
    , FontFiles,
    ::testing::Values(
        LookupCase{"ThePathAsGiven",
                   "C:\\Windows\\fonts\\Arial.ttf",
                   {"C:\\Windows\\fonts\\Arial.ttf"},
                   FontMatch{liberation, "Liberation Sans"},
                   "C:\\Windows\\fonts\\Arial.ttf",
                   ""},
        LookupCase{"BackslashesAsSeparators",
                   "/win\\fonts\\Arial.ttf",
                   {"/win/fonts/Arial.ttf"},
                   FontMatch{liberation, "Liberation Sans"},
                   "/win/fonts/Arial.ttf",
                   ""},
        LookupCase{
            "WindirUnset", "\\fonts\\Arial.ttf", {}, FontMatch{liberation, "Liberation Sans"}, liberation, "Arial"},
        LookupCase{"AMissingFileFindsArimo",
                   "/win\\fonts\\Arial.ttf",
                   {},
                   FontMatch{"/f/Arimo.ttf", "Arimo"},
                   "/f/Arimo.ttf",
                   "Arial"},
        LookupCase{"AMissingFileFindsArialItself",
                   "/win\\fonts\\Arial.ttf",
                   {},
                   FontMatch{"/f/arial.ttf", "arial"},
                   "/f/arial.ttf",
                   "Arial"},
        LookupCase{"AnotherFamilyIsNoStandIn",
                   "\\fonts\\Arial.ttf",
                   {},
                   FontMatch{"/f/DejaVuSans.ttf", "DejaVu Sans"},
                   "",
                   "Arial"},
        LookupCase{"AStandInForAnotherFamilyIsNone",
                   "\\fonts\\Verdana.ttf",
                   {},
                   FontMatch{liberation, "Liberation Sans"},
                   "",
                   "Verdana"},
        LookupCase{"NoMatchAtAll", "\\fonts\\Arial.ttf", {}, std::nullopt, "", "Arial"},
        LookupCase{"NoFileNameToGoBy", "\\fonts\\", {}, FontMatch{liberation, "Liberation Sans"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
