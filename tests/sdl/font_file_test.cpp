// The font file the kit ends up drawing with, on the real file system: files
// that are no fonts, or fonts that break, at the path the game asks for.
//
// Each load runs in a child process with a deadline, so that a load that
// hangs or crashes fails the test instead of ending the run.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "kit/sdl/box_window.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/text.h"
#include "sdl_events.h"

namespace {

namespace fs = std::filesystem;

constexpr char liberationSans[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr char liberationSerif[] = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
// Its width in Liberation Sans at 18 px; Liberation Serif draws it narrower.
constexpr char16_t probe[] = u"Hello, World! 7Down";
constexpr int probeWidthInSans = 164;

// What a child reports.
enum Outcome : int {
  drawsInSans = 10,   // fontconfig's Liberation Sans, with ink
  drawsInSerif = 11,  // the file at the path (Liberation Serif), with ink
  drawsNothing = 12,  // a font whose text leaves no ink
  otherFont = 13,     // some other width
  builtinFont = 14,   // no font loaded
};

// The exit status of body run in a child (1 where AddressSanitizer caught a
// crash); -signal when a signal ended it; nullopt when it was still running
// at the deadline (it is killed then).
std::optional<int> InChild(const std::function<int()>& body, std::chrono::seconds deadline = std::chrono::seconds(10)) {
  const pid_t pid = fork();
  if (pid < 0) return -1000;
  if (pid == 0) _exit(body());
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

std::string Describe(const std::optional<int>& status) {
  if (!status) return "hung (killed at the deadline)";
  if (*status < 0) return "killed by signal " + std::to_string(-*status);
  return "exit status " + std::to_string(*status);
}

// Dark pixels of the probe drawn in black on white.
int InkOf(kit::sdl::SdlKit& kit) {
  kit.SetClsColor(255, 255, 255);
  kit.SetColor(0, 0, 0);
  kit.Cls();
  kit.DrawTextAt(probe, 10, 10);
  kit.Flip(0);
  int ink = 0;
  for (std::uint32_t pixel : kit.ReadFrame()) ink += (pixel & 0xFF) < 128;
  return ink;
}

// Which font the kit now draws with.
int Classify(kit::sdl::SdlKit& kit, kit::Font font) {
  if (font == kit::noFont) return builtinFont;
  kit.UseFont(font);
  const int width = kit.MeasureTextWidth(probe);
  if (InkOf(kit) < 100) return drawsNothing;
  if (width == probeWidthInSans) return drawsInSans;
  // Liberation Serif is narrower, but no narrower than a half.
  if (width < probeWidthInSans && width > probeWidthInSans / 2) return drawsInSerif;
  return otherFont;
}

kit::Font Load(kit::sdl::SdlKit& kit, const std::string& request) {
  kit.SetWindowTitle(u"7Down");
  kit.OpenGraphicsWindow(720, 340, 0, 60, 0);
  return kit.LoadTrueTypeFont(kit::FromUtf8(request), 18, kit::fontStyle::smooth);
}

class FontPath : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/7down-font-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directory(dir / "fonts");
    file = dir / "fonts" / "Arial.ttf";
  }
  void TearDown() override { fs::remove_all(dir); }

  // What the game asks for with windir set to the folder.
  std::string Request() const { return dir.string() + "\\fonts\\Arial.ttf"; }

  fs::path dir;
  fs::path file;
};

struct FileCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  int expected;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

void CopyPrefix(const char* from, const fs::path& to, std::uintmax_t bytes) {
  fs::copy_file(from, to);
  fs::resize_file(to, bytes);
}

class FilesAtTheFontPath : public FontPath, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FilesAtTheFontPath, ThatAreNoUsableFontsAreSkippedForTheNextCandidate) {
  GetParam().make(file);
  const std::string request = Request();
  const auto status = InChild([&] {
    kit::sdl::SdlKit kit;
    return Classify(kit, Load(kit, request));
  });
  EXPECT_EQ(status, GetParam().expected) << Describe(status);
}

INSTANTIATE_TEST_SUITE_P(
    , FilesAtTheFontPath,
    ::testing::Values(
        FileCase{"LiberationSerifIsTaken", [](const fs::path& f) { fs::copy_file(liberationSerif, f); }, drawsInSerif},
        FileCase{"AFifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, drawsInSans},
        FileCase{"TheFirst100000BytesOfLiberationSerif",
                 [](const fs::path& f) { CopyPrefix(liberationSerif, f, 100000); }, drawsInSans},
        FileCase{"TheFirst100000BytesOfLiberationSans",
                 [](const fs::path& f) { CopyPrefix(liberationSans, f, 100000); }, drawsInSans},
        FileCase{"AnEmptyFile", [](const fs::path& f) { CopyPrefix(liberationSerif, f, 0); }, drawsInSans},
        FileCase{"ADirectory", [](const fs::path& f) { fs::create_directory(f); }, drawsInSans},
        FileCase{"ACharacterDevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, drawsInSans},
        FileCase{"ALinkToLiberationSerif", [](const fs::path& f) { fs::create_symlink(liberationSerif, f); },
                 drawsInSerif}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontPath, NoneServesWhenFontconfigHasNoStandInEither) {
  CopyPrefix(liberationSans, dir / "fonts" / "Zzyzx Grotesk.ttf", 100000);
  const std::string request = dir.string() + "\\fonts\\Zzyzx Grotesk.ttf";
  const auto status = InChild([&] {
    kit::sdl::SdlKit kit;
    return Classify(kit, Load(kit, request));
  });
  EXPECT_EQ(status, builtinFont) << Describe(status);
}

TEST_F(FontPath, InTheWorkingFolderIsNeverTakenWhenWindirIsUnset) {
  // What "\fonts\Arial.ttf" names there: a file of that name, and the same
  // path with separators, below the working folder.
  fs::copy_file(liberationSerif, dir / "\\fonts\\Arial.ttf");
  fs::copy_file(liberationSerif, file);
  const auto status = InChild([&] {
    fs::current_path(dir);
    kit::sdl::SdlKit kit;
    return Classify(kit, Load(kit, "\\fonts\\Arial.ttf"));
  });
  EXPECT_EQ(status, drawsInSans) << Describe(status);
}

TEST_F(FontPath, TruncatedWhileInUseKeepsDrawingInTheGameAndInItsBoxes) {
  fs::copy_file(liberationSerif, file);
  const std::string request = Request();
  const fs::path path = file;
  const auto status = InChild([&] {
    kit::sdl::SdlKit kit;
    const int loaded = Classify(kit, Load(kit, request));
    if (loaded != drawsInSerif) return loaded;
    int boxWidth[2] = {};
    for (int& width : boxWidth) {
      kit.SetBoxHook([&](kit::sdl::BoxWindow& box) {
        width = box.Layout().width;
        auto close = sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_CLOSE);
        SDL_PushEvent(&close);
      });
      kit.Notify(u"Ein langer Satz in der Schrift des Spiels", false);
      fs::resize_file(path, 0);
    }
    // Glyphs not drawn before: read from the font only now.
    kit::Text every;
    for (char16_t code = 0x21; code < 0x250; ++code) every += code;
    kit.SetClsColor(255, 255, 255);
    kit.Cls();
    kit.DrawTextAt(every, 0, 0);
    kit.Flip(0);
    if (kit.MeasureTextWidth(every) <= 0) return 4;
    if (boxWidth[0] == 0 || boxWidth[1] != boxWidth[0]) return 2;
    const kit::Font again = kit.LoadTrueTypeFont(kit::FromUtf8(request), 18, kit::fontStyle::smooth);
    return Classify(kit, again) == drawsInSans ? 0 : 3;
  });
  EXPECT_EQ(status, 0) << Describe(status);
}

}  // namespace
