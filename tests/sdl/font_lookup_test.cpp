// Which font file the game's request ends up with, decided without touching
// the system; and how a font file is read.
#include "kit/sdl/font_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using kit::FontMatch;
using kit::ReadFontFile;
using kit::sdl::FindFontFile;
using kit::sdl::FontLookup;
namespace fs = std::filesystem;

// The lookup cases use this path only as a string, but the read cases need the file to be there:
// fs::file_size throws on a missing file, and it runs while the parameter list is built, outside
// the test body.
constexpr char liberation[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// One request with a made-up system around it (broken, match) and what must come out (expected,
// tried, familyAsked). An empty expected means that no font file was found.
struct LookupCase {
  const char* name;
  std::string requested;
  std::set<std::string> broken;    // files that do not serve; every other one does
  std::optional<FontMatch> match;  // whatever family is asked for
  std::string expected;
  std::vector<std::string> tried;  // in order
  std::string familyAsked;         // empty: fontconfig is not asked
};

// googletest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class FontFiles : public ::testing::TestWithParam<LookupCase> {};

// Runs FindFontFile against two callbacks that answer from the case and note what they were asked.
// The result alone would not show a path tried needlessly or in the wrong order, so the notes are
// compared too.
TEST_P(FontFiles, AreChosenInOrder) {
  const LookupCase& c = GetParam();
  std::string asked;
  std::vector<std::string> tried;
  // The callbacks hold references to c, tried and asked, so lookup must not outlive this test
  // body.
  const FontLookup lookup{
      [&](const std::string& path) {
        tried.push_back(path);
        // Any path not listed as broken serves, whether or not such a file exists. So where broken
        // is empty and the requested path is missing from tried, the path was turned down by its
        // form alone.
        return c.broken.count(path) == 0;
      },
      [&](const std::string& family) {
        // Keeps the last family only; it stays empty when this callback is never reached.
        asked = family;
        return c.match;
      },
  };
  EXPECT_EQ(FindFontFile(c.requested, lookup), c.expected);
  EXPECT_EQ(tried, c.tried);
  EXPECT_EQ(asked, c.familyAsked);
}

const FontMatch sans{liberation, "Liberation Sans"};
constexpr char pageFont[] = "/fonts/7DownSans-Regular.ttf";
// The third value is the family the platform says this font stands in for. The cases below pair it
// with a request for Arial, where it is taken, and for Verdana, where it is not.
const FontMatch page{pageFont, "7Down Sans", "Arial"};

// In ABrokenFileFindsTheStandIn, for example, the path is tried as given, then with its
// backslashes turned into slashes; both are broken, so Arial, the file name without its extension,
// is asked for and the match is tried third.
INSTANTIATE_TEST_SUITE_P(
    , FontFiles,
    ::testing::Values(
        LookupCase{"AnAbsolutePathAsGiven",
                   "/win/fonts/Arial.ttf",
                   {},
                   sans,
                   "/win/fonts/Arial.ttf",
                   {"/win/fonts/Arial.ttf"},
                   ""},
        LookupCase{"BackslashesAsSeparators",
                   "/win\\fonts\\Arial.ttf",
                   {"/win\\fonts\\Arial.ttf"},
                   sans,
                   "/win/fonts/Arial.ttf",
                   {"/win\\fonts\\Arial.ttf", "/win/fonts/Arial.ttf"},
                   ""},
        // The working folder's "\fonts\Arial.ttf", and "/fonts/Arial.ttf".
        LookupCase{"WindirUnsetNamesNoFile", "\\fonts\\Arial.ttf", {}, sans, liberation, {liberation}, "Arial"},
        LookupCase{
            "ARelativeWindirNamesNoFile", "C:\\Windows\\fonts\\Arial.ttf", {}, sans, liberation, {liberation}, "Arial"},
        LookupCase{"ABrokenFileFindsTheStandIn",
                   "/win\\fonts\\Arial.ttf",
                   {"/win\\fonts\\Arial.ttf", "/win/fonts/Arial.ttf"},
                   sans,
                   liberation,
                   {"/win\\fonts\\Arial.ttf", "/win/fonts/Arial.ttf", liberation},
                   "Arial"},
        LookupCase{"AMissingFileFindsArimo",
                   "/win\\fonts\\Arial.ttf",
                   {"/win\\fonts\\Arial.ttf", "/win/fonts/Arial.ttf"},
                   FontMatch{"/f/Arimo.ttf", "Arimo"},
                   "/f/Arimo.ttf",
                   {"/win\\fonts\\Arial.ttf", "/win/fonts/Arial.ttf", "/f/Arimo.ttf"},
                   "Arial"},
        LookupCase{"AMissingFileFindsArialItself",
                   "\\fonts\\Arial.ttf",
                   {},
                   FontMatch{"/f/arial.ttf", "arial"},
                   "/f/arial.ttf",
                   {"/f/arial.ttf"},
                   "Arial"},
        LookupCase{"ABrokenStandInIsNone", "\\fonts\\Arial.ttf", {liberation}, sans, "", {liberation}, "Arial"},
        LookupCase{"AnotherFamilyIsNoStandIn",
                   "\\fonts\\Arial.ttf",
                   {},
                   FontMatch{"/f/DejaVuSans.ttf", "DejaVu Sans"},
                   "",
                   {},
                   "Arial"},
        LookupCase{"AStandInForAnotherFamilyIsNone", "\\fonts\\Verdana.ttf", {}, sans, "", {}, "Verdana"},
        // The page's font: what it stands in for is the platform's word, not
        // its name's.
        LookupCase{"AFontThePlatformKnowsStandsIn", "\\fonts\\Arial.ttf", {}, page, pageFont, {pageFont}, "Arial"},
        LookupCase{
            "ItsNameAloneIsNoStandIn", "\\fonts\\Arial.ttf", {}, FontMatch{pageFont, "7Down Sans"}, "", {}, "Arial"},
        LookupCase{"NorIsItForAnotherFamily", "\\fonts\\Verdana.ttf", {}, page, "", {}, "Verdana"},
        LookupCase{"NoMatchAtAll", "\\fonts\\Arial.ttf", {}, std::nullopt, "", {}, "Arial"},
        LookupCase{"NoFileNameToGoBy", "\\fonts\\", {}, sans, "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// make puts something, or nothing, at the path it is handed; bytes is the size ReadFontFile must
// then return.
struct ReadCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  std::size_t bytes;  // 0: nothing is read
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class FontFileBytes : public ::testing::TestWithParam<ReadCase> {};

// Each case gets a fresh folder. A size of 0 expects a null pointer, not an empty buffer, so an
// empty file counts as unreadable just as a missing one does.
TEST_P(FontFileBytes, AreReadWholeFromRegularFilesOnly) {
  char pattern[] = "/tmp/7down-read-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern must be a writable array and names the new
  // folder from here on.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path file = fs::path(pattern) / "Arial.ttf";
  GetParam().make(file);
  const auto bytes = ReadFontFile(file.string());
  if (GetParam().bytes == 0) {
    EXPECT_EQ(bytes, nullptr);
  } else {
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->size(), GetParam().bytes);
    // Reads the file a second time by another route, so that right-sized but wrong content is
    // noticed too.
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> content{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(*bytes == content);
  }
  // Removes symbolic links themselves, not their targets, so the installed font and /dev/zero are
  // left alone.
  fs::remove_all(pattern);
}

// Opening the stream creates the file, so a size of 0 still leaves an empty one behind.
void Write(const fs::path& file, std::size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  // Since 7 is odd, the low byte runs through all 256 values before repeating: 0, 7, 14 and so on,
  // with 37 * 7 = 259 giving 3. Zero bytes and line ends therefore occur throughout the content.
  for (std::size_t i = 0; i < bytes; ++i) out.put(static_cast<char>(i * 7));
}

INSTANTIATE_TEST_SUITE_P(
    , FontFileBytes,
    ::testing::Values(ReadCase{"ARegularFile", [](const fs::path& f) { Write(f, 300001); }, 300001},
                      ReadCase{"ALinkToOne", [](const fs::path& f) { fs::create_symlink(liberation, f); },
                               static_cast<std::size_t>(fs::file_size(liberation))},
                      ReadCase{"AnEmptyFile", [](const fs::path& f) { Write(f, 0); }, 0},
                      ReadCase{"NoFile", [](const fs::path&) {}, 0},
                      // Opening it for reading would wait for a writer.
                      ReadCase{"AFifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, 0},
                      ReadCase{"ADirectory", [](const fs::path& f) { fs::create_directory(f); }, 0},
                      // Reading it would never end.
                      ReadCase{"ADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, 0},
                      ReadCase{"LargerThanAnyFont",
                               [](const fs::path& f) {
                                 // resize_file needs an existing file.
                                 Write(f, 0);
                                 // One byte over 64 MiB, 67108865 in all. The file is extended
                                 // without writing its content out.
                                 fs::resize_file(f, (64u << 20) + 1);
                               },
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
