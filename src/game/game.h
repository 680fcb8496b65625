// The game's global state: one plain struct that lives for the whole run.
// Screens are functions of one frame that read and write it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "game/key_record.h"
#include "game/score_entry.h"
#include "kit/kit.h"

namespace game {

using kit::Text;

enum ScreenState : int32_t { menuScreen = 0, playScreen = 1, scoreListScreen = 2, nameEntryScreen = 3 };

struct Game {
  explicit Game(kit::Kit& platform) : kit(platform) {}

  kit::Kit& kit;

  int32_t screenState = menuScreen;
  const int32_t screenWidth = 720;
  const int32_t screenHeight = 340;
  int32_t centreX = 0;
  int32_t centreY = 0;
  int32_t frameTime = 0;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t mouseClicks = 0;
  int32_t gameStartTime = 0;
  int32_t level = 0;
  std::array<Text, 4> arrowSymbols;
  Text arrowString;
  // Newest first. Rows are never removed.
  std::deque<ScoreEntry> scoreList;
  // Newest first, at most 20.
  std::deque<KeyRecord> keyHistory;
  Text playerName;
  // The name entry's line, rebuilt each frame in this one string: its buffer
  // is kept, so a frame allocates nothing however long the name.
  Text nameLine;
};

}  // namespace game
