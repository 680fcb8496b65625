// The score table saved over and over by a real process that a test kills
// in the middle of a save, and the check of what such a kill left behind.
//
//   save_loop loop DIR [LONGEST]
//                        loads DIR/H.score, then adds a better row and saves,
//                        until it is killed; names up to LONGEST characters
//                        (40000)
//   save_loop once DIR [LONGEST]
//                        the same, one save
//   save_loop race DIR PARITY COUNT
//                        loads, then adds and saves COUNT rows, at the levels
//                        1000 + 2i + PARITY: two copies, one of each parity,
//                        saving at the same time
//   save_loop swap DIR FILE
//                        loads DIR/H.score, then moves FILE over it (as
//                        another copy's save would), adds a row and saves
//   save_loop check DIR [LONGEST]
//                        loads DIR/H.score; exit status 0 and the best level
//                        on standard output when the file is one whole save
//   save_loop check-in-place DIR LONGEST
//                        the same, where a save in place that was killed may
//                        have left bytes after the table (the start of its
//                        journal), which a load ignores
//   save_loop levels DIR loads DIR/H.score and prints its levels, best first
//   save_loop peak DIR   loads DIR/H.score and prints the most address space
//                        the process took, in KiB
//
// A read error in either mode is the kit's: its text on standard error and
// exit status 255.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "kit/kit_base.h"
#include "kit/save.h"
#include "scores/score_table.h"

namespace {

using kit::Text;
using kit::TextView;

// Files and chance from KitBase; no window, no input, nothing presented.
class HeadlessKit final : public kit::KitBase {
 public:
  using KitBase::KitBase;

  void SetWindowTitle(TextView) override {}
  void OpenGraphicsWindow(int, int, int, int, int) override {}
  std::unique_ptr<kit::Timer> CreateTimer(int) override { return nullptr; }
  kit::Font LoadTrueTypeFont(TextView, int, int) override { return kit::noFont; }
  int MeasureTextWidth(kit::TextView) override { return 0; }
  int MeasureTextHeight(kit::TextView) override { return 16; }
  int PendingKeyHits(int) override { return 0; }
  int NextCharTyped() override { return 0; }
  void ClearKeyInput() override {}
  void ClearMouseInput() override {}
  int MousePosX() override { return 0; }
  int MousePosY() override { return 0; }
  int PendingMouseHits(int) override { return 0; }
  bool TakeCloseRequest() override { return false; }
  int32_t ClockMs() override { return 0; }
  void Notify(TextView, bool) override {}
  bool Confirm(TextView, bool) override { return false; }

 protected:
  void Present(const kit::Record&, int) override {}
  [[noreturn]] void EndProcess(int status) override { std::exit(status); }
};

// The rows the loop adds start here, above every default row.
constexpr int32_t firstLevel = 1000;

// The longest name the loop makes.
int64_t longest = 40000;

// Names of very different lengths, so that every save changes the file's
// size and a torn one cannot pass for a whole one.
Text NameFor(int32_t level) {
  const auto length = static_cast<std::size_t>(1 + (static_cast<int64_t>(level) * 7919) % longest);
  return Text(length, static_cast<char16_t>(u'a' + level % 26));
}

void AddAndSave(game::Game& game, int32_t level) {
  game::AddScore(game, NameFor(level), level);
  game::SaveScores(game);
  // Only the ten best matter here; the game itself never drops a row.
  while (game.scoreList.size() > 10) game.scoreList.pop_back();
}

// Saves from `next` on, count times or, with a negative count, until killed.
void Loop(game::Game& game, int64_t count) {
  game::LoadScores(game);
  int32_t next = firstLevel;
  for (const auto& row : game.scoreList) next = std::max(next, row.level + 1);
  for (; count != 0; --count, ++next) AddAndSave(game, next);
}

void Race(game::Game& game, int32_t parity, int32_t count) {
  game::LoadScores(game);
  for (int32_t i = 0; i < count; ++i) AddAndSave(game, firstLevel + 2 * i + parity);
}

void Swap(game::Game& game, const std::filesystem::path& dir, const std::filesystem::path& file) {
  game::LoadScores(game);
  std::filesystem::rename(file, dir / "H.score");
  AddAndSave(game, firstLevel);
}

int Levels(game::Game& game) {
  game::LoadScores(game);
  for (auto row = game.scoreList.rbegin(); row != game.scoreList.rend(); ++row)
    std::printf("%d\n", static_cast<int>(row->level));
  return 0;
}

int Check(game::Game& game, const std::filesystem::path& file, bool bytesAfter) {
  if (game.kit.PathKind(u"H.score") != kit::pathKind::file) {
    std::fprintf(stderr, "no score file\n");
    return 1;
  }
  game::LoadScores(game);
  // Loading puts the file's last record first.
  std::uintmax_t size = 0;
  int32_t previous = INT32_MIN;
  for (auto row = game.scoreList.begin(); row != game.scoreList.end(); ++row) {
    size += 8 + row->name.size();
    const bool fromLoop = row->level >= firstLevel && row->name == NameFor(row->level);
    const bool byDefault = row->name == u"Kelvo" && row->level >= 0 && row->level <= 9;
    if (!fromLoop && !byDefault) {
      std::fprintf(stderr, "row at level %d is not one the loop wrote\n", static_cast<int>(row->level));
      return 1;
    }
    if (row->level < previous) {
      std::fprintf(stderr, "rows out of table order\n");
      return 1;
    }
    previous = row->level;
  }
  // A save in place killed on its way leaves its content as a journal.
  auto held = static_cast<std::uintmax_t>(std::filesystem::file_size(file));
  if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
    std::string tail(kit::journalMarkBytes, '\0');
    const long markAt = static_cast<long>(held) - static_cast<long>(tail.size());
    if (markAt >= 0 && std::fseek(in, markAt, SEEK_SET) == 0 &&
        std::fread(tail.data(), 1, tail.size(), in) == tail.size())
      if (const auto journal = kit::FindJournal(tail, static_cast<long long>(held))) {
        std::fprintf(stderr, "the table is in a journal of %lld bytes\n", journal->size);
        held = static_cast<std::uintmax_t>(journal->size);
      }
    std::fclose(in);
  }
  if (held != size && !(bytesAfter && held > size)) {
    std::fprintf(stderr, "%ju bytes, ten records make %ju\n", held, size);
    return 1;
  }
  if (held != size) std::fprintf(stderr, "%ju bytes after the table\n", held - size);
  std::printf("%d\n", static_cast<int>(game.scoreList.front().level));
  return 0;
}

// VmPeak: what an address space limit (ulimit -v) is held against.
int Peak(game::Game& game) {
  game::LoadScores(game);
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmPeak: %lld kB", &kib) == 1) break;
  std::fclose(status);
  if (kib < 0) return 1;
  std::printf("%lld\n", kib);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  const bool race = mode == "race" && argc == 5;
  const bool swap = mode == "swap" && argc == 4;
  const bool inPlace = mode == "check-in-place" && argc == 4;
  const bool sized = inPlace || ((mode == "loop" || mode == "once" || mode == "check") && argc == 4);
  if (sized) longest = std::max<int64_t>(1, std::atoll(argv[3]));
  if (!race && !swap && !sized &&
      (argc != 3 || (mode != "loop" && mode != "once" && mode != "check" && mode != "levels" && mode != "peak"))) {
    std::fprintf(stderr,
                 "usage: save_loop loop|once|check DIR [LONGEST], save_loop check-in-place DIR LONGEST, save_loop "
                 "levels|peak DIR, save_loop race DIR PARITY "
                 "COUNT, or save_loop swap DIR FILE\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  HeadlessKit kit(dir);
  game::Game game(kit);
  if (mode == "loop" || mode == "once") {
    Loop(game, mode == "once" ? 1 : -1);
    return 0;
  }
  if (race) {
    Race(game, std::atoi(argv[3]) & 1, std::atoi(argv[4]));
    return 0;
  }
  if (swap) {
    Swap(game, dir, argv[3]);
    return 0;
  }
  if (mode == "levels") return Levels(game);
  if (mode == "peak") return Peak(game);
  return Check(game, dir / "H.score", inPlace);
}
