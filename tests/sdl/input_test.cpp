// Keyboard, mouse and window events, injected into SDL's queue as the
// window system would deliver them.
#include <string>
#include <vector>

#include "kit/text.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using Input = WindowTest;

TEST_F(Input, KeysArriveAsWindowsVirtualKeyCodes) {
  const struct {
    SDL_Keycode key;
    int virtualKey;
  } cases[] = {
      {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},   {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},
      {SDLK_END, 35},      {SDLK_HOME, 36}, {SDLK_LEFT, 37},   {SDLK_UP, 38},       {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},
      {SDLK_DELETE, 46},   {SDLK_0, 48},    {SDLK_9, 57},      {SDLK_a, 65},        {SDLK_m, 77},      {SDLK_z, 90},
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
      {SDLK_KP_0, KMOD_NONE, 45, 96},     {SDLK_KP_1, KMOD_NONE, 35, 97},      {SDLK_KP_2, KMOD_NONE, 40, 98},
      {SDLK_KP_3, KMOD_NONE, 34, 99},     {SDLK_KP_4, KMOD_NONE, 37, 100},     {SDLK_KP_5, KMOD_NONE, 12, 101},
      {SDLK_KP_6, KMOD_NONE, 39, 102},    {SDLK_KP_7, KMOD_NONE, 36, 103},     {SDLK_KP_8, KMOD_NONE, 38, 104},
      {SDLK_KP_9, KMOD_NONE, 33, 105},    {SDLK_KP_PERIOD, KMOD_NONE, 46, 110},
      {SDLK_KP_0, KMOD_NUM, 96, 45},      {SDLK_KP_1, KMOD_NUM, 97, 35},       {SDLK_KP_2, KMOD_NUM, 98, 40},
      {SDLK_KP_5, KMOD_NUM, 101, 12},     {SDLK_KP_9, KMOD_NUM, 105, 33},      {SDLK_KP_PERIOD, KMOD_NUM, 110, 46},
      // Other modifiers do not stand in for NumLock, nor hide it.
      {SDLK_KP_2, KMOD_CAPS, 40, 98},     {SDLK_KP_1, KMOD_LSHIFT, 35, 97},    {SDLK_KP_2, KMOD_NUM | KMOD_LSHIFT, 98, 40},
      // The keys of the main block do not depend on NumLock.
      {SDLK_DOWN, KMOD_NUM, 40, 98},      {SDLK_END, KMOD_NUM, 35, 97},        {SDLK_7, KMOD_NONE, '7', 103},
      {SDLK_KP_ENTER, KMOD_NONE, 13, 0},
  };
  for (const auto& c : cases) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(kit.Window());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = c.key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(c.key);
    event.key.keysym.mod = c.modifiers;
    Push(event);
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
  EXPECT_EQ(kit.PendingMouseHits(1), 1);

  PushButton(SDL_BUTTON_LEFT, 5, 5);
  PushKey(SDLK_b);
  kit.ClearMouseInput();
  EXPECT_EQ(kit.PendingMouseHits(1), 0);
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
  EXPECT_EQ(kit.PendingMouseHits(1), 0);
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
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(kit.TakeCloseRequest());
  EXPECT_FALSE(kit.TakeCloseRequest());
  // The window stays.
  EXPECT_NE(SDL_GetWindowFromID(SDL_GetWindowID(kit.Window())), nullptr);
}

}  // namespace
}  // namespace sdltest
