#pragma once

#include "kit/kit.h"

namespace game {

// One recorded key: a one-character token (see PollKeys).
struct KeyRecord {
  kit::Text token;
};

}  // namespace game
