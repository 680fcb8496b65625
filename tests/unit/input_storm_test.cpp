// A storm of random input through the fake kit, over every screen and many
// games and program runs, with the game's invariants checked every frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>

#include "fake/fake_kit.h"
#include "shell/main_loop.h"

namespace {

using kit::Text;

// Shared by all program runs together: both loops in the test stop at this count.
constexpr int kFrames = 1'000'000;

// A player who mashes keys and clicks, with the pointer drawn towards the
// buttons so that every screen is reached.
class Storm {
 public:
  explicit Storm(uint32_t seed) : random_(seed) {}

  // The draws happen in a fixed order from one engine, so adding, dropping or moving a draw
  // changes every later input of the storm for the same seed.
  void Input(fake::FakeKit& kit) {
    kit.confirmAnswers = {Chance(0.5)};
    if (Chance(0.3)) kit.Type(Text(1, RandomCharacter()));
    if (Chance(0.01)) kit.Type(Text(300, u'x'));  // more than the queue holds
    if (Chance(0.1)) {
      using namespace kit::key;
      static constexpr int keys[] = {backspace, tab, enter, escape, space, end, home,
                                     left,      up,  right, down,   del,   'A', '7'};
      kit.Press(keys[Pick(std::size(keys))], 1 + static_cast<int>(Pick(3)));
    }
    if (Chance(0.05)) {
      // A jitter of -15 to 15 is added to a row, so 85 gives y from 70 to 100, while x runs from
      // 233 to 487.
      static constexpr int buttonY[] = {85, 170, 255, 272};
      kit.MoveMouse(233 + static_cast<int>(Pick(255)),
                    buttonY[Pick(std::size(buttonY))] - 15 + static_cast<int>(Pick(31)));
    } else if (Chance(0.01)) {
      kit.MoveMouse(static_cast<int>(Pick(720)), static_cast<int>(Pick(340)));
    }
    if (Chance(0.05)) kit.Click(1 + static_cast<int>(Pick(2)));
    if (Chance(0.002)) kit.RequestClose();
  }

 private:
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  // Both bounds of the distribution are inclusive, hence n - 1. n must be at least 1, since 0
  // would wrap round to the largest size_t.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  char16_t RandomCharacter() {
    switch (Pick(4)) {
      case 0: return static_cast<char16_t>(Pick(32));              // control codes
      case 1: return static_cast<char16_t>(0x100 + Pick(0xFF00));  // above U+00FF
      // Two of the four picks land here, so half the characters come from this string. 44 is its
      // length (26 letters, 10 digits, a space, 7 umlauts and ß) without the closing zero; it must
      // change with the string.
      default: return static_cast<char16_t>(u"abcdefghijklmnopqrstuvwxyz0123456789 ÄÖÜäöüß"[Pick(44)]);
    }
  }

  std::mt19937 random_;
};

struct Figures {
  long frames = 0, games = 0, runs = 0, breaks = 0;
};

TEST(InputStorm, AMillionFramesKeepTheGamesInvariants) {
  Storm storm(20261222);
  Figures figures;
  // Every break is counted, but only the first ten become test failures, so an invariant broken in
  // each frame does not flood the output.
  auto report = [&figures](bool ok, const char* what) {
    if (ok) return;
    if (++figures.breaks <= 10) ADD_FAILURE() << "frame " << figures.frames << ": " << what;
  };

  while (figures.frames < kFrames) {
    // One run of the program, until it ends through the kit.
    auto kit = std::make_unique<fake::FakeKit>();
    kit->now = static_cast<int32_t>(figures.frames);
    game::Game game(*kit);
    auto timer = game::StartUp(game);
    ++figures.runs;
    int32_t previousState = game.screenState;
    int32_t previousLevel = game.level;
    try {
      for (; figures.frames < kFrames; ++figures.frames) {
        storm.Input(*kit);
        game::RunFrame(game);
        timer->Wait();

        const bool playing = game.screenState == game::playScreen;
        // A level may drop only in the frame that enters the play screen, so that frame is exempt
        // from the check that levels never fall.
        const bool newGame = playing && previousState != game::playScreen;
        if (newGame) ++figures.games;
        report(game.keyHistory.size() <= 20, "more than 20 tokens");
        report(game.screenState >= 0 && game.screenState <= 3, "screen state out of 0-3");
        report(!playing || (game.level >= 1 && game.level <= 15), "level out of 1-15 in play");
        report(!playing || newGame || game.level >= previousLevel, "level fell within a game");
        report(kit->State().ink == kit::Rgb{0, 0, 0}, "ink not black");
        report(kit->GetDrawScale().x == 1.0f && kit->GetDrawScale().y == 1.0f, "scale not 1");
        report(kit->GetDrawRotation() == 0.0f, "rotation not 0");
        report(kit->State().lineWidth == 1.0f, "line width not 1");
        report(kit->TypedQueueSize() <= 256, "typed queue above 256");
        previousState = game.screenState;
        previousLevel = game.level;
      }
    } catch (const fake::ProgramEnded& end) {
      report(end.status == 0, "the program ended with an error");
      // The exception skips the loop's own increment, so the frame that ended the run is counted
      // here, after the report has used its number.
      ++figures.frames;
    }
  }
  std::printf("input storm: %ld frames, %ld games, %ld program runs, %ld invariant breaks\n", figures.frames,
              figures.games, figures.runs, figures.breaks);
  // Without these minimums the test would also pass if the storm hardly ever reached play or ended
  // a program.
  EXPECT_GT(figures.games, 100);
  EXPECT_GT(figures.runs, 10);
}

}  // namespace
