// libFuzzer: any bytes as "H.score". Every input ends in a table of at least
// ten rows or in the kit's read error; nothing crashes, hangs or allocates
// far beyond what the file holds.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fake/fake_kit.h"
#include "scores/score_table.h"

namespace {

// The largest single allocation while loading. A name of n bytes becomes n
// UTF-16 units, so twice the file plus bookkeeping is the honest ceiling.
std::size_t largestAllocation = 0;
bool tracking = false;

// The sanitizer's allocator reports every allocation here.
void TrackAllocation(const volatile void*, std::size_t size) {
  if (tracking && size > largestAllocation) largestAllocation = size;
}
void IgnoreFree(const volatile void*) {}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fake::FakeKit kit;
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(TrackAllocation, IgnoreFree) != 0;
  Check(hooked, "allocation hooks installed");
  {
    std::ofstream out(kit.FileRoot() / "H.score", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kit.errors.clear();
  kit.dialogs.clear();  // the read error's box, from the last input
  game::Game game(kit);
  largestAllocation = 0;
  tracking = true;
  bool ended = false;
  try {
    game::LoadScores(game);
  } catch (const fake::ProgramEnded& end) {
    ended = true;
    Check(end.status == -1, "status -1 after a read error");
    Check(kit.errors.size() == 1 && kit.errors[0].rfind(std::string(kit::readError) + " (\"H.score\": ", 0) == 0,
          "the read error's text");
    Check(kit.dialogs.size() == 1 && kit.dialogs[0].kind == fake::Dialog::Kind::fatal, "one box for the read error");
  }
  tracking = false;
  if (!ended) {
    Check(kit.errors.empty(), "no error without an end");
    Check(game.scoreList.size() >= 10, "at least ten rows");
  }
  Check(largestAllocation <= 2 * size + 4096, "an allocation far beyond the file");
  return 0;
}
