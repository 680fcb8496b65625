// The keystroke history: this frame's keyboard input as one-character tokens
// at the front of keyHistory, and the question whether the newest of them
// spell a sequence.
//
// Tokens: a typed character (code 32 or more) lower-cased; the special keys
// as capitals, Enter "E", Up "U", Down "D", Left "L", Right "R", End "X".
// Since typed letters are always small, a capital in a sequence can only be
// one of these keys: "7D" is the digit 7, then the Down arrow.
#pragma once

#include "game/game.h"

namespace game {

// Records one token as the newest; the oldest goes once there are more than
// 20.
void PushKey(Game& game, const Text& token);
// True when the newest tokens, oldest to newest, spell the sequence; the
// whole history is emptied then. A failed match changes nothing.
bool MatchSequence(Game& game, kit::TextView sequence);
// Takes one typed character, then the special keys, from the kit's pending
// input. Called once per play frame.
void PollKeys(Game& game);

}  // namespace game
