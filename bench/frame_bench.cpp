// The cost of the game's frames on the SDL back end, in memory (the dummy
// video driver: the window's pixels with no display behind them), against
// a bare clear and against drawing the same frames the way a first
// prototype does; heap allocations per frame; and an hour of frames played
// through the fake kit, watched for growth.
//
//   frame_bench [Google Benchmark flags]
// After the benchmarks it prints "figure<TAB>value" lines for scripts/bench.sh.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "fake/fake_kit.h"
#include "game/game.h"
#include "kit/sdl/sdl_kit.h"
#include "reference_kit.h"
#include "sdl_events.h"
#include "shell/main_loop.h"

namespace {

// --- The kit under a counter ----------------------------------------------------

// Passes every call on, counting what is allocated inside the kit apart from
// what the game allocates around its calls.
class CountedKit final : public kit::Kit {
 public:
  explicit CountedKit(kit::Kit& kit) : kit_(kit) {}
  using Text = kit::Text;
  using TextView = kit::TextView;
  void SetWindowTitle(TextView t) override { In(), kit_.SetWindowTitle(t); }
  void OpenGraphicsWindow(int w, int h, int d, int hz, int f) override {
    In(), kit_.OpenGraphicsWindow(w, h, d, hz, f);
  }
  std::unique_ptr<kit::Timer> CreateTimer(int rate) override { return In(), kit_.CreateTimer(rate); }
  void Cls() override { In(), kit_.Cls(); }
  void Flip(int sync) override { In(), kit_.Flip(sync); }
  void SetClsColor(int r, int g, int b) override { In(), kit_.SetClsColor(r, g, b); }
  void SetColor(int r, int g, int b) override { In(), kit_.SetColor(r, g, b); }
  void SetBlend(int mode) override { In(), kit_.SetBlend(mode); }
  void SetLineWidth(float width) override { In(), kit_.SetLineWidth(width); }
  void SetDrawScale(float sx, float sy) override { In(), kit_.SetDrawScale(sx, sy); }
  kit::Scale GetDrawScale() override { return In(), kit_.GetDrawScale(); }
  void SetDrawRotation(float degrees) override { In(), kit_.SetDrawRotation(degrees); }
  float GetDrawRotation() override { return In(), kit_.GetDrawRotation(); }
  void DrawLine(float x1, float y1, float x2, float y2, bool last) override {
    In(), kit_.DrawLine(x1, y1, x2, y2, last);
  }
  kit::Font LoadTrueTypeFont(TextView p, int size, int style) override {
    return In(), kit_.LoadTrueTypeFont(p, size, style);
  }
  void UseFont(kit::Font font) override { In(), kit_.UseFont(font); }
  void DrawTextAt(kit::TextView text, float x, float y) override { In(), kit_.DrawTextAt(text, x, y); }
  void DrawTextAt(const kit::SharedText& text, float x, float y) override { In(), kit_.DrawTextAt(text, x, y); }
  int MeasureTextWidth(kit::TextView text) override { return In(), kit_.MeasureTextWidth(text); }
  int MeasureTextWidth(const kit::SharedText& text) override { return In(), kit_.MeasureTextWidth(text); }
  int MeasureTextHeight(kit::TextView text) override { return In(), kit_.MeasureTextHeight(text); }
  int PendingKeyHits(int key) override { return In(), kit_.PendingKeyHits(key); }
  int NextCharTyped() override { return In(), kit_.NextCharTyped(); }
  void ClearKeyInput() override { In(), kit_.ClearKeyInput(); }
  void ClearMouseInput() override { In(), kit_.ClearMouseInput(); }
  int MousePosX() override { return In(), kit_.MousePosX(); }
  int MousePosY() override { return In(), kit_.MousePosY(); }
  int PendingMouseHits(int button) override { return In(), kit_.PendingMouseHits(button); }
  bool TakeCloseRequest() override { return In(), kit_.TakeCloseRequest(); }
  int32_t ClockMs() override { return In(), kit_.ClockMs(); }
  void SeedRandom(int32_t seed) override { In(), kit_.SeedRandom(seed); }
  int32_t RandomInRange(int32_t lo, int32_t hi) override { return In(), kit_.RandomInRange(lo, hi); }
  void Notify(TextView text, bool warn) override { In(), kit_.Notify(text, warn); }
  bool Confirm(TextView text, bool warn) override { return In(), kit_.Confirm(text, warn); }
  void AtProgramEnd(std::function<void()> handler) override { In(), kit_.AtProgramEnd(std::move(handler)); }
  [[noreturn]] void TerminateProgram() override {
    kit_.TerminateProgram();
    std::abort();
  }
  [[noreturn]] void Fail(const std::string& message) override { kit::Raise(kit_, message); }
  Text EnvVar(TextView name) override { return In(), kit_.EnvVar(name); }
  int PathKind(TextView path) override { return In(), kit_.PathKind(path); }
  std::unique_ptr<kit::Stream> OpenForReadWrite(TextView path) override { return In(), kit_.OpenForReadWrite(path); }
  std::unique_ptr<kit::Stream> CreateForWrite(TextView path) override { return In(), kit_.CreateForWrite(path); }

 private:
  // A guard for the whole call: the comma keeps it alive to the end of the
  // full expression.
  static bench::InKit In() { return {}; }
  kit::Kit& kit_;
};

// --- The game on each kit ---------------------------------------------------------

// A screen as the benchmarks put the game on it. The level's clock is held
// at 10 s of its 60.
struct Screen {
  std::string name;
  game::ScreenState state;
  int level = 0;
  bool hovered = false;   // the pointer over "Spielen"
  bool longName = false;  // a 100 000-character name: typed, or first in the table
};

const Screen menuHovered{"menu_hovered", game::menuScreen, 0, true};
const Screen level5{"level5", game::playScreen, 5};
const Screen scoreList{"score_list", game::scoreListScreen};
const Screen nameEntry{"name_entry", game::nameEntryScreen, 7};
const Screen scoreListLongName{"score_list_long_name", game::scoreListScreen, 0, false, true};
const Screen nameEntryLongName{"name_entry_long_name", game::nameEntryScreen, 7, false, true};

// Every screen a player can stand on: the menu, each level, the score list
// and the name entry.
std::vector<Screen> EveryScreen() {
  std::vector<Screen> screens{menuHovered, {"menu", game::menuScreen}};
  for (int level = 1; level <= 14; ++level)
    screens.push_back({"level" + std::to_string(level), game::playScreen, level});
  for (const Screen& screen : {scoreList, nameEntry, scoreListLongName, nameEntryLongName}) screens.push_back(screen);
  return screens;
}

void Move(kit::sdl::SdlKit& kit, int x, int y) {
  kit.HandleEvent(sdlevent::Motion(SDL_GetWindowID(kit.Window()), {x, y}));
}

// What the window system sends when the window must be drawn again.
void Expose(kit::sdl::SdlKit& kit) {
  kit.HandleEvent(sdlevent::OfWindow(SDL_GetWindowID(kit.Window()), SDL_WINDOWEVENT_EXPOSED));
}

// What it sends when the window's pixels are made anew (a new size): none
// of them is known to hold the paper.
void PixelsLost(kit::sdl::SdlKit& kit) {
  kit.HandleEvent(sdlevent::OfWindow(SDL_GetWindowID(kit.Window()), SDL_WINDOWEVENT_SIZE_CHANGED));
}

const kit::Text& LongName() {
  static const kit::Text name = [] {
    kit::Text text;
    for (int i = 0; i < 100000; ++i) text += static_cast<char16_t>(u'a' + i % 26);
    return text;
  }();
  return name;
}

template <class MoveMouse>
void Show(game::Game& game, const Screen& screen, MoveMouse move) {
  game.keyHistory.clear();
  game.screenState = screen.state;
  game.level = screen.level;
  game.gameStartTime = game.kit.ClockMs() - 10000;
  game.playerName = screen.longName && screen.state == game::nameEntryScreen ? LongName() : u"Jörg";
  // The table's first row: a name as in the default table, or the long one.
  game.scoreList.front().name =
      kit::SharedText(screen.longName && screen.state == game::scoreListScreen ? LongName() : kit::Text(u"Kelvo"));
  if (screen.hovered) {
    move(game.centreX, static_cast<int>(game.screenHeight * 0.25f));
  } else {
    move(0, 0);
  }
}

void HoldClock(game::Game& game, const Screen& screen) {
  if (screen.state == game::playScreen) game.gameStartTime = game.kit.ClockMs() - 10000;
}

struct RealGame {
  RealGame() : counted(kit), game(counted), timer(game::StartUp(game)) {}
  kit::sdl::SdlKit kit;
  CountedKit counted;
  game::Game game;
  std::unique_ptr<kit::Timer> timer;
};

struct ReferenceGame {
  ReferenceGame(Uint32 flags, bench::ReferenceKit::Glyphs glyphs) : kit(flags, glyphs), game(kit) {
    timer = game::StartUp(game);
  }
  bench::ReferenceKit kit;
  game::Game game;
  std::unique_ptr<kit::Timer> timer;
};

RealGame& Real() {
  static RealGame real;
  return real;
}

ReferenceGame& Reference(bench::ReferenceKit::Glyphs glyphs) {
  static ReferenceGame cached(SDL_RENDERER_SOFTWARE, bench::ReferenceKit::Glyphs::cached);
  static ReferenceGame fresh(SDL_RENDERER_SOFTWARE, bench::ReferenceKit::Glyphs::freshFromFreeType);
  return glyphs == bench::ReferenceKit::Glyphs::cached ? cached : fresh;
}

void ShowReal(const Screen& screen) {
  RealGame& real = Real();
  Show(real.game, screen, [&](int x, int y) { Move(real.kit, x, y); });
}

// --- Benchmarks --------------------------------------------------------------------

// The cheapest frame through the kit: the clear alone, drawn and presented.
void ClearByKit(benchmark::State& state) {
  RealGame& real = Real();
  for (auto _ : state) {
    PixelsLost(real.kit);
    real.kit.Cls();
    real.kit.Flip(0);
  }
}

// The clear at twice the game's pixels.
void ClearByKitAtTwice(benchmark::State& state) {
  RealGame& real = Real();
  real.kit.SetDeviceScale(2);
  for (auto _ : state) {
    PixelsLost(real.kit);
    real.kit.Cls();
    real.kit.Flip(0);
  }
  real.kit.SetDeviceScale(1);
}

// The same through SDL's renderer: SDL_RenderClear and present.
void ClearBySdl(benchmark::State& state) {
  ReferenceGame& reference = Reference(bench::ReferenceKit::Glyphs::cached);
  for (auto _ : state) {
    reference.kit.Cls();
    reference.kit.Flip(0);
  }
}

// A frame drawn and presented whole at a scale (2: a 200 % desktop, four
// times the pixels, the glyphs from the 36-px font): as after an expose,
// where the pixels are kept and only what was inked needs the paper again,
// or on pixels made anew, each of which is set.
void RepaintAt(benchmark::State& state, const Screen& screen, int scale, bool pixelsLost) {
  RealGame& real = Real();
  real.kit.SetDeviceScale(scale);
  Show(real.game, screen, [&](int x, int y) { Move(real.kit, scale * x, scale * y); });
  for (auto _ : state) {
    HoldClock(real.game, screen);
    if (pixelsLost) {
      PixelsLost(real.kit);
    } else {
      Expose(real.kit);
    }
    game::RunFrame(real.game);
  }
  real.kit.SetDeviceScale(1);
}

// A frame that draws what is on screen already: the game's logic only.
void Unchanged(benchmark::State& state, const Screen& screen) {
  ShowReal(screen);
  RealGame& real = Real();
  for (auto _ : state) {
    HoldClock(real.game, screen);
    game::RunFrame(real.game);
  }
}

// The level's clock a step on: the time bar a pixel shorter (every 83 ms in
// play), and back to 5 s before it runs out.
void MoveTimeBar(game::Game& game) {
  game.gameStartTime -= 84;
  if (game.kit.ClockMs() - game.gameStartTime > 55000) game.gameStartTime = game.kit.ClockMs() - 5000;
}

void TimeBarMoved(benchmark::State& state) {
  ShowReal(level5);
  RealGame& real = Real();
  for (auto _ : state) {
    MoveTimeBar(real.game);
    game::RunFrame(real.game);
  }
}

void ReferenceFrame(benchmark::State& state, const Screen& screen, bench::ReferenceKit::Glyphs glyphs) {
  ReferenceGame& reference = Reference(glyphs);
  Show(reference.game, screen, [&](int x, int y) { reference.kit.MoveMouse(x, y); });
  for (auto _ : state) {
    HoldClock(reference.game, screen);
    game::RunFrame(reference.game);
  }
}

// --- Allocations per frame ------------------------------------------------------------

struct FrameAllocations {
  double all = 0;
  double kit = 0;
};

template <class Prepare>
FrameAllocations CountAllocations(const Screen& screen, Prepare prepare) {
  ShowReal(screen);
  RealGame& real = Real();
  for (int i = 0; i < 20; ++i) {
    prepare(real);
    game::RunFrame(real.game);
  }
  constexpr int frames = 200;
  const std::int64_t before = bench::Heap().allocations;
  const std::int64_t kitBefore = bench::KitAllocations();
  for (int i = 0; i < frames; ++i) {
    prepare(real);
    game::RunFrame(real.game);
  }
  return {static_cast<double>(bench::Heap().allocations - before) / frames,
          static_cast<double>(bench::KitAllocations() - kitBefore) / frames};
}

// --- An hour of frames through the fake kit -----------------------------------------

struct Soak {
  long frames = 0;
  int games = 0;
  std::int64_t liveAfterFirstGame = 0;
  std::int64_t liveAtEnd = 0;
  int idleSpans = 0;       // stretches of frames on one screen, nothing typed, after the first game
  int idleSpansGrown = 0;  // of them, those after which more heap was live than before
  std::int64_t worstIdleGrowth = 0;
};

Soak PlayAnHour() {
  fake::FakeKit kit;
  kit.loadableFonts = {u"\\fonts\\Arial.ttf"};
  game::Game game(kit);
  const auto timer = game::StartUp(game);
  Soak soak;
  constexpr long hour = 3600L * 1000 / 16;  // frames at the game's 16 ms tick
  auto frame = [&] {
    game::RunFrame(game);
    timer->Wait();
    ++soak.frames;
  };
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) frame();
  };
  // count frames on one screen with nothing typed: no heap may stay behind.
  auto idle = [&](int count, const std::function<void(int)>& each) {
    const std::int64_t before = bench::Heap().liveBytes;
    for (int i = 0; i < count; ++i) {
      each(i);
      frame();
    }
    const std::int64_t grown = bench::Heap().liveBytes - before;
    // The first game is the warm-up: buffers find their size.
    if (soak.games == 0) return;
    ++soak.idleSpans;
    if (grown > 0) ++soak.idleSpansGrown;
    soak.worstIdleGrowth = std::max(soak.worstIdleGrowth, grown);
  };
  auto type = [&](const kit::Text& text) {
    for (char16_t c : text) {
      kit.Type(kit::Text(1, c));
      frames(4);
    }
  };
  auto press = [&](int key) {
    kit.Press(key);
    frames(4);
  };
  const int menuX = game.centreX;
  while (soak.frames < hour) {
    // The menu, the pointer wandering over the buttons and off them.
    idle(600, [&](int i) { kit.MoveMouse(menuX + (i % 300) - 150, 40 + (i % 280)); });
    kit.MoveMouse(menuX, static_cast<int>(game.screenHeight * 0.25f));
    frame();
    kit.Click();
    frames(2);
    // Levels 1 to 4 solved, 5 looked at, then given up (which solves it).
    type(u"7");
    press(kit::key::down);
    type(u"42");
    type(u"          ");
    for (int key : {kit::key::up, kit::key::up, kit::key::down, kit::key::down, kit::key::left, kit::key::right,
                    kit::key::left, kit::key::right})
      press(key);
    type(u"ba");
    idle(1200, [](int) {});
    kit.confirmAnswers = {true};
    press(kit::key::escape);
    // Level 6 until the time is up; the message answered, a name typed.
    idle(static_cast<int>((60000 - (kit.now - game.gameStartTime)) / 16) - 10, [](int) {});
    frames(20);
    // The name field offers the last game's name: erased, then typed anew.
    for (int i = 0; i < 4; ++i) press(kit::key::backspace);
    type(u"Soak");
    press(kit::key::enter);
    idle(600, [](int) {});
    kit.MoveMouse(menuX, static_cast<int>(game.screenHeight * 0.8f));
    frame();
    kit.Click();
    frames(2);
    // The fake keeps every message box it showed; the game keeps nothing.
    kit.dialogs.clear();
    kit.dialogs.shrink_to_fit();
    ++soak.games;
    if (soak.games == 1) soak.liveAfterFirstGame = bench::Heap().liveBytes;
  }
  soak.liveAtEnd = bench::Heap().liveBytes;
  return soak;
}

// --- Reporting ---------------------------------------------------------------------

// Keeps the median of each benchmark's repetitions.
class MedianReporter final : public benchmark::ConsoleReporter {
 public:
  // In colour only on a terminal.
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[run.run_name.str()] = run.GetAdjustedRealTime() * 1e-3;  // ns to µs
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;  // µs
};

void Figure(const std::string& name, double value) { std::printf("%s\t%.3f\n", name.c_str(), value); }

}  // namespace

int main(int argc, char** argv) {
  // In memory, with no display; the score file in a scratch directory.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  char scratch[] = "/tmp/7down-bench-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) return 1;

  benchmark::RegisterBenchmark("clear/kit", ClearByKit);
  benchmark::RegisterBenchmark("clear/sdl_renderer", ClearBySdl);
  benchmark::RegisterBenchmark("clear_at_2x/kit", ClearByKitAtTwice);
  for (const Screen& screen : {menuHovered, level5, scoreList, nameEntry, scoreListLongName, nameEntryLongName}) {
    const std::string name = screen.name;
    benchmark::RegisterBenchmark(("repaint/" + name).c_str(),
                                 [screen](benchmark::State& s) { RepaintAt(s, screen, 1, false); });
    benchmark::RegisterBenchmark(("unchanged/" + name).c_str(),
                                 [screen](benchmark::State& s) { Unchanged(s, screen); });
  }
  benchmark::RegisterBenchmark("time_bar_moved/level5", TimeBarMoved);
  for (const Screen& screen : {menuHovered, level5}) {
    benchmark::RegisterBenchmark(("repaint_at_2x/" + screen.name).c_str(),
                                 [screen](benchmark::State& s) { RepaintAt(s, screen, 2, false); });
  }
  benchmark::RegisterBenchmark("repaint_new_pixels/level5", [](benchmark::State& s) { RepaintAt(s, level5, 1, true); });
  benchmark::RegisterBenchmark("repaint_new_pixels_at_2x/level5",
                               [](benchmark::State& s) { RepaintAt(s, level5, 2, true); });
  for (const Screen& screen : {menuHovered, level5, scoreList}) {
    const std::string name = screen.name;
    benchmark::RegisterBenchmark(("reference_sdl_glyph_textures/" + name).c_str(), [screen](benchmark::State& s) {
      ReferenceFrame(s, screen, bench::ReferenceKit::Glyphs::cached);
    });
    benchmark::RegisterBenchmark(("reference_freetype_anew/" + name).c_str(), [screen](benchmark::State& s) {
      ReferenceFrame(s, screen, bench::ReferenceKit::Glyphs::freshFromFreeType);
    });
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n# figures\n");
  for (const auto& [name, micros] : reporter.medians) Figure("us " + name, micros);
  if (bench::CountingHeap()) {
    // The worst screen and the sum over all of them, unchanged and drawn whole.
    double worst = 0;
    double total = 0;
    std::string worstName = "none";
    for (const Screen& screen : EveryScreen()) {
      const auto unchanged = CountAllocations(screen, [&screen](RealGame& real) { HoldClock(real.game, screen); });
      const auto repainted = CountAllocations(screen, [&screen](RealGame& real) {
        HoldClock(real.game, screen);
        Expose(real.kit);
      });
      const std::string name = screen.name;
      Figure("allocs unchanged/" + name, unchanged.all);
      Figure("allocs unchanged_in_kit/" + name, unchanged.kit);
      Figure("allocs repaint/" + name, repainted.all);
      Figure("allocs repaint_in_kit/" + name, repainted.kit);
      total += unchanged.all + repainted.all;
      if (std::max(unchanged.all, repainted.all) > worst) {
        worst = std::max(unchanged.all, repainted.all);
        worstName = name;
      }
    }
    // A level's frames as they mostly come: the time bar a pixel shorter.
    const auto barMoved = CountAllocations(level5, [](RealGame& real) { MoveTimeBar(real.game); });
    Figure("allocs time_bar_moved/level5", barMoved.all);
    Figure("allocs time_bar_moved_in_kit/level5", barMoved.kit);
    total += barMoved.all;
    Figure("allocs screens", static_cast<double>(EveryScreen().size()));
    Figure("allocs total", total);
    Figure("allocs worst", worst);
    std::printf("allocs worst_screen\t%s\n", worstName.c_str());
    const Soak soak = PlayAnHour();
    Figure("soak frames", static_cast<double>(soak.frames));
    Figure("soak games", soak.games);
    Figure("soak live_after_first_game", static_cast<double>(soak.liveAfterFirstGame));
    Figure("soak live_at_end", static_cast<double>(soak.liveAtEnd));
    Figure("soak idle_spans", soak.idleSpans);
    Figure("soak idle_spans_grown", soak.idleSpansGrown);
    Figure("soak worst_idle_growth", static_cast<double>(soak.worstIdleGrowth));
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
