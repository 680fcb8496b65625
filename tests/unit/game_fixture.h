// A program started on the fake kit, and a player who does one thing per
// frame: the one fixture of the tests that run the game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "fake/fake_kit.h"
#include "game/score_entry.h"
#include "kit/text.h"
#include "shell/main_loop.h"

namespace game_test {

using fake::Dialog;
using fake::FakeKit;
using kit::Text;

// What the player does, one character per frame. These stand for keys and
// the window's close button; every other character is typed.
inline constexpr char16_t up = u'↑', down = u'↓', left = u'←', right = u'→';
inline constexpr char16_t enter = u'⏎', end = u'⇲', escape = u'⎋', closeButton = u'☒';

struct StartedGame {
  // scores: an "H.score" to start from; now: the clock at start-up.
  explicit StartedGame(const std::filesystem::path& scores = {}, int32_t now = 0) {
    if (!scores.empty()) std::filesystem::copy_file(scores, kit.FileRoot() / "H.score");
    kit.now = now;
    timer = game::StartUp(game);
  }

  // What "Spielen" does, at any level.
  void StartGame(int32_t level = 1) {
    game.gameStartTime = kit.now;
    game.level = level;
    game.screenState = game::playScreen;
  }
  void Show(int32_t screen) { game.screenState = screen; }
  void Frame() {
    game::RunFrame(game);
    timer->Wait();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void ClickAt(int x, int y) {
    kit.MoveMouse(x, y);
    kit.Click();
    Frame();
  }
  void Press(int virtualKey) {
    kit.Press(virtualKey);
    Frame();
  }
  void Input(char16_t c) {
    switch (c) {
      case up: kit.Press(kit::key::up); break;
      case down: kit.Press(kit::key::down); break;
      case left: kit.Press(kit::key::left); break;
      case right: kit.Press(kit::key::right); break;
      case enter: kit.Press(kit::key::enter); break;
      case end: kit.Press(kit::key::end); break;
      case escape: kit.Press(kit::key::escape); break;
      case closeButton: kit.RequestClose(); break;
      default: kit.Type(Text(1, c)); break;
    }
  }
  // One frame per character.
  void Perform(const Text& script) {
    for (char16_t c : script) {
      Input(c);
      Frame();
    }
  }
  // The level-12 string as the arrow keys that copy it.
  Text ArrowKeys() const {
    Text keys;
    for (char16_t arrow : game.arrowString)
      keys += arrow == u'<' ? left : arrow == u'^' ? up : arrow == u'>' ? right : down;
    return keys;
  }
  std::vector<Text> DialogTexts() const {
    std::vector<Text> texts;
    for (const Dialog& dialog : kit.dialogs) texts.push_back(dialog.text);
    return texts;
  }
  // The history oldest to newest.
  Text Tokens() const {
    Text tokens;
    for (auto record = game.keyHistory.rbegin(); record != game.keyHistory.rend(); ++record) tokens += record->token;
    return tokens;
  }

  FakeKit kit;
  game::Game game{kit};
  std::unique_ptr<kit::Timer> timer;
};

// A row of the table, for tables written out in a test.
inline game::ScoreEntry Row(kit::TextView name, int32_t level) { return {kit::SharedText(name), level}; }

inline const Text giveUpQuestion = u"Wirklich aufgeben?";
inline const Text timeOutMessage = u"Sorry, die Zeit ist abgelaufen!";
inline const Text wowMessage = u"Wow, du hast das Spiel durchgespielt!";

// Boxes of play: messages with the information icon, questions with the
// warning icon.
inline void ExpectIconsOfPlay(const FakeKit& kit) {
  for (const Dialog& dialog : kit.dialogs)
    EXPECT_EQ(dialog.warn, dialog.kind == Dialog::Kind::confirm) << kit::ToUtf8(dialog.text);
}

}  // namespace game_test
