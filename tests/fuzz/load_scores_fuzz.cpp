// libFuzzer: any bytes as "H.score". Every input ends in a table of at least
// ten rows or in the kit's read error; nothing crashes, hangs or allocates
// far beyond what the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>

#include "fake/fake_kit.h"
#include "scores/score_table.h"

namespace {

// The largest single allocation while loading. A name of n bytes becomes n
// UTF-16 units, so twice the file plus bookkeeping is the honest ceiling.
std::size_t largestAllocation = 0;
bool tracking = false;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

void* operator new(std::size_t size) {
  if (tracking && size > largestAllocation) largestAllocation = size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fake::FakeKit kit;
  {
    std::ofstream out(kit.FileRoot() / "H.score", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kit.errors.clear();
  game::Game game(kit);
  largestAllocation = 0;
  tracking = true;
  bool ended = false;
  try {
    game::LoadScores(game);
  } catch (const fake::ProgramEnded& end) {
    ended = true;
    Check(end.status == -1, "status -1 after a read error");
    Check(kit.errors.size() == 1 && kit.errors[0] == kit::readError, "the read error's text");
  }
  tracking = false;
  if (!ended) {
    Check(kit.errors.empty(), "no error without an end");
    Check(game.scoreList.size() >= 10, "at least ten rows");
  }
  Check(largestAllocation <= 2 * size + 4096, "an allocation far beyond the file");
  return 0;
}
