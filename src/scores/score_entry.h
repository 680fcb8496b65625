#pragma once

#include <cstdint>

#include "kit/kit.h"

namespace game {

// One row of the score table.
struct ScoreEntry {
  kit::Text name;
  int32_t level = 0;
};

}  // namespace game
