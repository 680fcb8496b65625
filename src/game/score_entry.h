// A row of the score table, and the order in which rows rank.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kit/kit.h"

namespace game {

struct ScoreEntry {
  // Shared, not copied, by sorting and saving; the kit knows one drawn again
  // unchanged by its identity, however long it is.
  kit::SharedText name;
  int32_t level = 0;
  // Confirmed in this run and not in the file yet: what a save adds to the
  // file as it is by then, which another copy of the game may have written.
  bool unsaved = false;

  // Negative when this row ranks first (higher level), 0 for equal levels.
  // other.level - level, but worked out wide: the plain 32-bit difference
  // wraps for levels far apart and would stop being an ordering at all.
  int32_t Compare(const ScoreEntry& other) const {
    const int64_t difference = int64_t{other.level} - int64_t{level};
    return static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
  }
};

}  // namespace game
