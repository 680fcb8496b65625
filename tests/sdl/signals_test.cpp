// How the process ends on a signal, and on a kit error (its box first, then
// the end handlers): each case in a child process of its own.
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "kit/sdl/box_window.h"
#include "kit/sdl/icons.h"
#include "kit/text.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using kit::sdl::BoxWindow;

// A kit as the game sets it up, whose end handler tells on standard error
// whether a box was still there when it ran.
class EndSignals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  static void Saving(kit::sdl::SdlKit& kit, const Uint32* boxId = nullptr) {
    kit.AtProgramEnd([boxId] {
      std::cerr << (boxId && SDL_GetWindowFromID(*boxId) ? "saved with the box open" : "saved") << std::endl;
    });
  }
};

const int endSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Tells each box on standard error (caption, error icon, buttons, text),
// then answers it with Enter, or with an end signal where signalled.
void AnswerFatalBoxes(kit::sdl::SdlKit& kit, bool signalled = false) {
  kit.SetBoxHook([signalled, turns = 0, shown = Uint32{0}](BoxWindow& box) mutable {
    if (box.Id() != shown) {
      shown = box.Id();
      turns = 0;
    }
    if (++turns > 40) std::exit(4);  // neither answered nor ended
    if (turns > 1) return;
    const BoxShot shot(box);
    const SDL_Rect& icon = shot.layout.icon;
    const bool errorIcon = shot.At(0.5, 0.15, icon) == kit::sdl::errorRed && shot.At(0.5, 0.5, icon) == white &&
                           shot.At(0.3, 0.3, icon) == white;
    std::cerr << (shot.title == "7Down" && errorIcon && shot.layout.buttons.size() == 1 ? "" : "not the error box: ")
              << "box:";
    for (const auto& line : box.Lines()) std::cerr << " " << kit::ToUtf8(line);
    std::cerr << std::endl;
    if (signalled) {
      std::raise(SIGTERM);
    } else {
      StrokeTo(box.Id(), SDLK_RETURN);
    }
  });
}

TEST_F(EndSignals, EndTheProgramInOrderWhileTheGameWaitsOrPolls) {
  for (const int signal : endSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          Saving(kit);
          const auto timer = kit.CreateTimer(60);
          std::raise(signal);
          timer->Wait();
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "(^|\n)saved\n$");
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          Saving(kit);
          std::raise(signal);
          kit.PendingKeyHits(kit::key::enter);
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "(^|\n)saved\n$");
  }
}

TEST_F(EndSignals, EndTheProgramInOrderWhileABoxIsOpenTheBoxGoneFirst) {
  for (const int signal : endSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          kit.SetWindowTitle(u"7Down");
          kit.OpenGraphicsWindow(width, height, 0, 60, 0);
          Uint32 boxId = 0;
          Saving(kit, &boxId);
          int turns = 0;
          kit.SetBoxHook([&](BoxWindow& box) {
            boxId = box.Id();
            if (turns++ == 0) std::raise(signal);
            if (turns > 20) std::exit(4);  // the signal was not seen
          });
          kit.Confirm(u"Wirklich beenden?", true);
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "(^|\n)saved\n$");
  }
}

TEST_F(EndSignals, OneIgnoredAtStartStaysIgnored) {
  // As nohup starts it (SIGHUP), or a shell its background job (SIGINT).
  for (const int signal : endSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          std::signal(signal, SIG_IGN);
          kit::sdl::SdlKit kit;
          Saving(kit);
          std::raise(signal);
          kit.PendingKeyHits(kit::key::enter);
          std::cerr << "still running" << std::endl;
          std::exit(3);
        },
        ::testing::ExitedWithCode(3), "(^|\n)still running\n$");
  }
}

TEST_F(EndSignals, ABrokenPipeOrAFileSizeLimitKillsNothing) {
  for (const int signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          std::raise(signal);
          std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
  }
}

TEST_F(EndSignals, AKitErrorIsShownInTheErrorBoxBeforeTheEndHandlersRunEachErrorOnce) {
  const struct {
    const char* name;
    bool window;        // the game's window is open
    bool saveFails;     // the end handler raises the write error
    bool signalled;     // an end signal comes while the box is open
    const char* error;  // told to Fail
    const char* output;
  } cases[] = {
      {"a damaged file", true, false, false, "Error reading from stream",
       "^Error reading from stream\nbox: Error reading from stream\nsaved\n$"},
      {"with its file and reason, on two lines", true, false, false,
       "Error reading from stream\n\"H.score\": Permission denied",
       "^Error reading from stream\n\"H.score\": Permission denied\n"
       "box: Error reading from stream \"H.score\": Permission denied\nsaved\n$"},
      {"before the window opens", false, false, false, "List index out of range",
       "^List index out of range\nbox: List index out of range\nsaved\n$"},
      {"then a save that fails", true, true, false, "Error reading from stream",
       "^Error reading from stream\nbox: Error reading from stream\nError writing to stream\n"
       "box: Error writing to stream\nsaved\n$"},
      {"a signal while the box is open", true, false, true, "Error reading from stream",
       "^Error reading from stream\nbox: Error reading from stream\nsaved\n$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          kit.SetWindowTitle(u"7Down");
          if (c.window) kit.OpenGraphicsWindow(width, height, 0, 60, 0);
          Saving(kit);
          if (c.saveFails) kit.AtProgramEnd([&kit] { kit.Fail(kit::writeError); });
          AnswerFatalBoxes(kit, c.signalled);
          kit.Fail(c.error);
        },
        ::testing::ExitedWithCode(255), c.output);
  }
}

TEST_F(EndSignals, AFileSizeLimitMakesTheSaveFailWithTheWriteError) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "limited.H.score";
  std::filesystem::remove(file);
  EXPECT_EXIT(
      {
        kit::sdl::SdlKit kit;
        kit.SetWindowTitle(u"7Down");
        Saving(kit);
        AnswerFatalBoxes(kit);
        rlimit limit{};
        // Room for what goes to standard error, which the test reads from a
        // file.
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        auto stream = kit.CreateForWrite(kit::FromUtf8(file.string()));
        if (!stream) std::exit(4);
        stream->WriteString(kit::Text(65536, u'x'));
        stream->Close();
        std::exit(3);
      },
      ::testing::ExitedWithCode(255),
      "Error writing to stream \\(\".*limited.H.score\": File too large\\)\nbox: Error writing to stream "
      "\\(\".*limited.H.score\": File too large\\)\nsaved\n$");
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace sdltest
