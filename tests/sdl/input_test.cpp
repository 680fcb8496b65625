// Keyboard, mouse and window events, injected into SDL's queue as the
// window system would deliver them.
#include <string>
#include <vector>

#include "kit/text.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

namespace key = kit::key;
using Input = WindowTest;

TEST_F(Input, KeysArriveAsWindowsVirtualKeyCodes) {
  const struct {
    SDL_Keycode key;
    int virtualKey;
  } cases[] = {
      {SDLK_BACKSPACE, key::backspace},
      {SDLK_TAB, key::tab},
      {SDLK_RETURN, key::enter},
      {SDLK_KP_ENTER, key::enter},
      {SDLK_ESCAPE, key::escape},
      {SDLK_SPACE, key::space},
      {SDLK_END, key::end},
      {SDLK_HOME, key::home},
      {SDLK_LEFT, key::left},
      {SDLK_UP, key::up},
      {SDLK_RIGHT, key::right},
      {SDLK_DOWN, key::down},
      {SDLK_DELETE, key::del},
      {SDLK_0, '0'},
      {SDLK_9, '9'},
      {SDLK_a, 'A'},
      {SDLK_m, 'M'},
      {SDLK_z, 'Z'},
  };
  for (const auto& c : cases) {
    PushKey(c.key);
    EXPECT_EQ(kit.PendingKeyHits(c.virtualKey), 1) << SDL_GetKeyName(c.key);
    EXPECT_EQ(kit.PendingKeyHits(c.virtualKey), 0) << SDL_GetKeyName(c.key);
  }
}

// With NumLock off the keypad is arrows, End, Home and the rest (level 1's
// Down and level 14's End can come from it); with NumLock on, digits.
TEST_F(Input, TheKeypadGivesDigitsOnlyWithNumLock) {
  const struct {
    SDL_Keycode key;
    Uint16 modifiers;
    int virtualKey;
    int notKey;  // what the key gives in the other NumLock state
  } cases[] = {
      {SDLK_KP_0, KMOD_NONE, key::insert, key::keypad0},
      {SDLK_KP_1, KMOD_NONE, key::end, key::keypad0 + 1},
      {SDLK_KP_2, KMOD_NONE, key::down, key::keypad0 + 2},
      {SDLK_KP_3, KMOD_NONE, key::pageDown, key::keypad0 + 3},
      {SDLK_KP_4, KMOD_NONE, key::left, key::keypad0 + 4},
      {SDLK_KP_5, KMOD_NONE, key::clear, key::keypad0 + 5},
      {SDLK_KP_6, KMOD_NONE, key::right, key::keypad0 + 6},
      {SDLK_KP_7, KMOD_NONE, key::home, key::keypad0 + 7},
      {SDLK_KP_8, KMOD_NONE, key::up, key::keypad0 + 8},
      {SDLK_KP_9, KMOD_NONE, key::pageUp, key::keypad0 + 9},
      {SDLK_KP_PERIOD, KMOD_NONE, key::del, key::keypadDecimal},
      {SDLK_KP_0, KMOD_NUM, key::keypad0, key::insert},
      {SDLK_KP_1, KMOD_NUM, key::keypad0 + 1, key::end},
      {SDLK_KP_2, KMOD_NUM, key::keypad0 + 2, key::down},
      {SDLK_KP_5, KMOD_NUM, key::keypad0 + 5, key::clear},
      {SDLK_KP_9, KMOD_NUM, key::keypad0 + 9, key::pageUp},
      {SDLK_KP_PERIOD, KMOD_NUM, key::keypadDecimal, key::del},
      // Other modifiers do not stand in for NumLock, nor hide it.
      {SDLK_KP_2, KMOD_CAPS, key::down, key::keypad0 + 2},
      {SDLK_KP_1, KMOD_LSHIFT, key::end, key::keypad0 + 1},
      {SDLK_KP_2, KMOD_NUM | KMOD_LSHIFT, key::keypad0 + 2, key::down},
      // The keys of the main block do not depend on NumLock.
      {SDLK_DOWN, KMOD_NUM, key::down, key::keypad0 + 2},
      {SDLK_END, KMOD_NUM, key::end, key::keypad0 + 1},
      {SDLK_7, KMOD_NONE, '7', key::keypad0 + 7},
      {SDLK_KP_ENTER, KMOD_NONE, key::enter, 0},
  };
  for (const auto& c : cases) {
    Push(sdlevent::Key(MainId(), SDL_KEYDOWN, c.key, false, c.modifiers));
    const std::string what = std::string(SDL_GetKeyName(c.key)) + " with modifiers " + std::to_string(c.modifiers);
    EXPECT_EQ(kit.PendingKeyHits(c.notKey), 0) << what;
    EXPECT_EQ(kit.PendingKeyHits(c.virtualKey), 1) << what;
  }
}

TEST_F(Input, PressesAreCountedButAutoRepeatsAreNot) {
  PushKey(SDLK_UP);
  PushKey(SDLK_UP, true);
  PushKey(SDLK_UP, true);
  PushKey(SDLK_UP);
  PushKey(SDLK_DOWN);
  EXPECT_EQ(kit.PendingKeyHits(kit::key::up), 2);
  EXPECT_EQ(kit.PendingKeyHits(kit::key::down), 1);
  EXPECT_EQ(kit.PendingKeyHits(kit::key::left), 0);
  EXPECT_EQ(kit.PendingKeyHits(-1), 0);
  EXPECT_EQ(kit.PendingKeyHits(100000), 0);
}

std::vector<int> TakeTyped(kit::sdl::SdlKit& kit) {
  std::vector<int> codes;
  while (int code = kit.NextCharTyped()) codes.push_back(code);
  return codes;
}

TEST_F(Input, TypedTextAndControlKeysQueueInOrderWithRepeats) {
  PushKey(SDLK_h);  // a letter's text comes as TEXTINPUT, not from its key
  PushText("h");
  PushText("al");
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_BACKSPACE, true);
  PushKey(SDLK_TAB);
  PushKey(SDLK_RETURN);
  PushKey(SDLK_KP_ENTER);
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_UP);
  EXPECT_EQ(TakeTyped(kit), (std::vector<int>{'h', 'a', 'l', 8, 8, 9, 13, 13, 27}));
  EXPECT_EQ(kit.NextCharTyped(), 0);
}

TEST_F(Input, TypedTextBecomesUtf16CodeUnits) {
  const struct {
    const char* utf8;
    std::vector<int> units;
  } cases[] = {
      {"ö", {0xF6}},   {"Ö", {0xD6}},       {"ζ", {0x3B6}},
      {"€", {0x20AC}}, {"ß!", {0xDF, '!'}}, {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},  // U+1F600: a surrogate pair
  };
  for (const auto& c : cases) {
    PushText(c.utf8);
    EXPECT_EQ(TakeTyped(kit), c.units) << c.utf8;
  }
}

TEST_F(Input, TheTypedQueueHolds256AndDropsTheRest) {
  for (int i = 0; i < 250; ++i) PushText("x");
  PushText("abcdefgh");  // crosses the limit
  PushKey(SDLK_RETURN);
  const auto typed = TakeTyped(kit);
  ASSERT_EQ(typed.size(), 256u);
  EXPECT_EQ(typed[249], 'x');
  EXPECT_EQ(typed[250], 'a');
  EXPECT_EQ(typed[255], 'f');
  // Room again once read.
  PushText("z");
  EXPECT_EQ(TakeTyped(kit), std::vector<int>{'z'});
}

TEST_F(Input, MouseHitsCountEveryPressWhateverTheClickCount) {
  EXPECT_EQ(kit.MousePosX(), 0);
  EXPECT_EQ(kit.MousePosY(), 0);
  PushMotion(100, 60);
  EXPECT_EQ(kit.MousePosX(), 100);
  EXPECT_EQ(kit.MousePosY(), 60);
  PushButton(SDL_BUTTON_LEFT, 120, 70, 1);
  PushButton(SDL_BUTTON_LEFT, 120, 70, 2);  // the second half of a double click
  PushButton(SDL_BUTTON_RIGHT, 120, 70);
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 2);
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 0);
  EXPECT_EQ(kit.MousePosX(), 120);
  EXPECT_EQ(kit.MousePosY(), 70);
}

TEST_F(Input, ClearingAlsoDropsWhatIsStillQueuedInSdl) {
  PushKey(SDLK_a);
  PushText("a");
  PushButton(SDL_BUTTON_LEFT, 5, 5);
  PushMotion(40, 30);
  kit.ClearKeyInput();
  EXPECT_EQ(kit.PendingKeyHits('A'), 0);
  EXPECT_EQ(kit.NextCharTyped(), 0);
  // Key input only: the click stays.
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 1);

  PushButton(SDL_BUTTON_LEFT, 5, 5);
  PushKey(SDLK_b);
  kit.ClearMouseInput();
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 0);
  EXPECT_EQ(kit.PendingKeyHits('B'), 1);
  EXPECT_EQ(kit.MousePosX(), 5);
}

TEST_F(Input, LosingTheFocusClearsKeysTextAndButtons) {
  PushKey(SDLK_a);
  PushText("a");
  PushButton(SDL_BUTTON_LEFT, 50, 40);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(SDLK_b);
  EXPECT_EQ(kit.PendingKeyHits('A'), 0);
  EXPECT_EQ(kit.PendingKeyHits('B'), 1);
  EXPECT_EQ(kit.NextCharTyped(), 0);
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 0);
  // The pointer is where it was.
  EXPECT_EQ(kit.MousePosX(), 50);
}

TEST_F(Input, CloseRequestsSinceTheLastCallAreTakenAsOne) {
  EXPECT_FALSE(kit.TakeCloseRequest());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(kit.TakeCloseRequest());
  EXPECT_FALSE(kit.TakeCloseRequest());
  // Two uses of the button, and the quit event a window manager may add.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Push(sdlevent::Quit());
  EXPECT_TRUE(kit.TakeCloseRequest());
  EXPECT_FALSE(kit.TakeCloseRequest());
  // The window stays.
  EXPECT_NE(SDL_GetWindowFromID(MainId()), nullptr);
}

}  // namespace
}  // namespace sdltest
