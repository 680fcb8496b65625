// The drawing routines every screen uses, and the game's one widget.
// They leave ink, scale and rotation as they found them, except SetGreyInk
// and DrawLevelTexts, whose job is to set them.
#pragma once

#include "game/game.h"

namespace game {

void SetGreyInk(Game& game, int grey, float scale);
// Centres the text's scaled line box on (x, y).
void DrawTextCentred(Game& game, kit::TextView text, float x, float y);
// The same for a text drawn every frame, such as a name in the score list:
// the kit measures and draws it through its shared overloads.
void DrawTextCentred(Game& game, const kit::SharedText& text, float x, float y);
// A riddle's big line (grey, scale 2, window centre) and small line (grey,
// scale 1, at 0.8 of the height); leaves black ink at scale 1.
void DrawLevelTexts(Game& game, kit::TextView bigText, kit::TextView smallText);
// The frame's mouse sample strictly inside: the border is outside.
bool MouseInRect(const Game& game, int x, int y, int w, int h);
// A w x h outline centred on (cx, cy), turned by the current rotation.
void DrawRectOutline(Game& game, float cx, float cy, float w, float h);
// Draws a button centred on (x, y); true when it was clicked this frame.
bool Button(Game& game, kit::TextView label, int x, int y, int w, int h);

}  // namespace game
