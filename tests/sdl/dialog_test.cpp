// Notify and Confirm as the kit's own box: a real second window under the
// dummy driver, its pixels read back and its events pushed by the tests
// from the box's own loop. And the program's end on a signal.
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "kit/sdl/box_window.h"
#include "kit/sdl/icons.h"
#include "kit/text.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using kit::sdl::BoxWindow;

// --- Events as the window system sends them, to any window -------------------

void PushTo(SDL_Event event) {
  event.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void KeyTo(Uint32 window, Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = window;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = mod;
  PushTo(event);
}

// Pressed and released.
void StrokeTo(Uint32 window, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  KeyTo(window, SDL_KEYDOWN, key, false, mod);
  KeyTo(window, SDL_KEYUP, key, false, mod);
}

void TextTo(Uint32 window, const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  PushTo(event);
}

void ButtonTo(Uint32 window, Uint32 type, SDL_Point at) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = window;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = at.x;
  event.button.y = at.y;
  PushTo(event);
}

void ClickTo(Uint32 window, SDL_Point at) {
  ButtonTo(window, SDL_MOUSEBUTTONDOWN, at);
  ButtonTo(window, SDL_MOUSEBUTTONUP, at);
}

void MotionTo(Uint32 window, SDL_Point at) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window;
  event.motion.x = at.x;
  event.motion.y = at.y;
  PushTo(event);
}

void WindowEventTo(Uint32 window, SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window;
  event.window.event = static_cast<Uint8>(what);
  PushTo(event);
}

SDL_Point CentreOf(const SDL_Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// --- What a box shows -------------------------------------------------------------

bool Dark(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
}

struct BoxShot {
  std::string title;
  SDL_Rect frame{};  // position and size of the box's window
  kit::sdl::BoxLayout layout;
  std::vector<std::uint32_t> pixels;

  explicit BoxShot(BoxWindow& box) : title(SDL_GetWindowTitle(box.Window())), layout(box.Layout()) {
    SDL_GetWindowPosition(box.Window(), &frame.x, &frame.y);
    SDL_GetWindowSize(box.Window(), &frame.w, &frame.h);
    pixels = box.ReadPixels();
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * layout.width + x)]; }
  std::uint32_t At(double unitX, double unitY, const SDL_Rect& in) const {
    return At(in.x + static_cast<int>(unitX * in.w), in.y + static_cast<int>(unitY * in.h));
  }
  // The dark pixels' columns within a band of rows, -1 when none.
  std::pair<int, int> InkColumns(int x0, int y0, int x1, int y1) const {
    std::pair<int, int> columns{-1, -1};
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Dark(At(x, y))) {
          if (columns.first < 0 || x < columns.first) columns.first = x;
          columns.second = std::max(columns.second, x);
        }
    return columns;
  }
  // The game's hovered-button look: outlines at 0, 1 and 4 pixels inside.
  bool Highlighted(const SDL_Rect& b) const {
    const int y = b.y + b.h / 2;
    return Dark(At(b.x + 1, y)) && Dark(At(b.x + 4, y)) && Dark(At(b.x + b.w - 1, y)) && Dark(At(b.x + b.w - 4, y));
  }
  bool Plain(const SDL_Rect& b) const {
    const int y = b.y + b.h / 2;
    return !Dark(At(b.x + 1, y)) && !Dark(At(b.x + 4, y)) && !Dark(At(b.x + b.w - 1, y)) && !Dark(At(b.x + b.w - 4, y));
  }
};

class Boxes : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    font = kit.LoadTrueTypeFont(u"\\fonts\\Arial.ttf", 18, 4);
    ASSERT_NE(font, kit::noFont) << "no Arial or metric-compatible font (fonts-liberation2)";
    kit.UseFont(font);
  }

  Uint32 MainId() { return SDL_GetWindowID(kit.Window()); }

  // Turn n of the box's loop runs turns[n]; a box still open long after is
  // closed, and the test fails.
  using Turn = std::function<void(BoxWindow& box)>;
  void OnTurns(std::vector<Turn> turns) {
    kit.SetBoxHook([turns = std::move(turns), turn = std::size_t{0}](BoxWindow& box) mutable {
      if (turn < turns.size()) turns[turn](box);
      if (turn == turns.size() + 20) {
        ADD_FAILURE() << "the box was not answered";
        WindowEventTo(box.Id(), SDL_WINDOWEVENT_CLOSE);
      }
      if (turn > turns.size() + 40) std::abort();
      ++turn;
    });
  }

  kit::Font font = kit::noFont;
};

TEST_F(Boxes, ShowTheirIconTheMessageInTheGameFontAndTheGameButtonsCentredOverTheWindow) {
  const struct {
    std::u16string text;
    bool confirm;
    bool gameFont;
  } cases[] = {
      {u"Sorry, die Zeit ist abgelaufen!", false, true},
      {u"Wirklich beenden?", true, true},
      {u"(ò.ó)\nSolange du fluchst, möchte ich nicht mit dir spielen.\nGuten Tag!", false, true},
      {u"Ωμέγα ist ζ\nöó", true, true},
      {u"Richtig!\nNoch einmal?", true, false},  // the built-in font
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::ToUtf8(c.text));
    kit.UseFont(c.gameFont ? font : kit::noFont);
    std::optional<BoxShot> shot;
    OnTurns({[&](BoxWindow& box) {
      shot.emplace(box);
      StrokeTo(box.Id(), SDLK_ESCAPE);
    }});
    if (c.confirm) {
      EXPECT_FALSE(kit.Confirm(c.text, true));
    } else {
      kit.Notify(c.text, false);
    }
    ASSERT_TRUE(shot);
    const auto& layout = shot->layout;
    EXPECT_EQ(shot->title, "7Down");
    EXPECT_EQ(shot->frame.w, layout.width);
    EXPECT_EQ(shot->frame.h, layout.height);
    int mainX = 0, mainY = 0;
    SDL_GetWindowPosition(kit.Window(), &mainX, &mainY);
    EXPECT_NEAR(shot->frame.x + shot->frame.w / 2, mainX + width / 2, 1);
    EXPECT_NEAR(shot->frame.y + shot->frame.h / 2, mainY + height / 2, 1);

    // Confirm (always asked with warn) has the warning icon, Notify the
    // information icon.
    const SDL_Rect& icon = layout.icon;
    if (c.confirm) {
      EXPECT_EQ(shot->At(0.3, 0.8, icon), kit::sdl::warningAmber);
      EXPECT_EQ(shot->At(0.5, 0.5, icon), kit::sdl::warningMark);
    } else {
      EXPECT_EQ(shot->At(0.5, 0.15, icon), kit::sdl::informationBlue);
      EXPECT_EQ(shot->At(0.5, 0.6, icon), white);
    }
    EXPECT_EQ(shot->At(icon.x, icon.y), white);
    EXPECT_EQ(shot->At(1, 1), white);
    EXPECT_EQ(shot->At(layout.width - 2, layout.height - 2), white);

    // Each line in its own row, as wide as the game's font measures it.
    const auto lines = kit::sdl::SplitLines(c.text);
    const int lineHeight = kit.MeasureTextHeight(u"");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int top = layout.text.y + static_cast<int>(i) * lineHeight;
      const auto [left, right] = shot->InkColumns(icon.x + icon.w, top, layout.width - 1, top + lineHeight - 1);
      const int measured = kit.MeasureTextWidth(lines[i]);
      EXPECT_GE(left, layout.text.x) << "line " << i;
      EXPECT_LE(left, layout.text.x + 3) << "line " << i;
      EXPECT_LE(right, layout.text.x + measured) << "line " << i;
      EXPECT_GE(right, layout.text.x + measured - 5) << "line " << i;
    }

    // OK first and focused, with the inner outlines; Abbrechen plain.
    ASSERT_EQ(layout.buttons.size(), c.confirm ? 2u : 1u);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
      const SDL_Rect& b = layout.buttons[i];
      for (const SDL_Point edge : {SDL_Point{b.x, b.y + b.h / 2}, SDL_Point{b.x + b.w, b.y + b.h / 2},
                                   SDL_Point{b.x + 2, b.y}, SDL_Point{b.x + 2, b.y + b.h}})
        EXPECT_EQ(shot->At(edge.x, edge.y), black) << "button " << i << " at " << edge.x << "," << edge.y;
      EXPECT_EQ(shot->Highlighted(b), i == 0) << "button " << i;
      EXPECT_EQ(shot->Plain(b), i != 0) << "button " << i;
      const kit::Text label = i == 0 ? u"OK" : u"Abbrechen";
      const auto [left, right] = shot->InkColumns(b.x + 5, b.y + 5, b.x + b.w - 5, b.y + b.h - 5);
      EXPECT_NEAR(right - left + 1, kit.MeasureTextWidth(label), 3) << "button " << i;
      EXPECT_NEAR((left + right) / 2, b.x + b.w / 2, 2) << "button " << i;
    }
  }
}

TEST_F(Boxes, AreAnsweredByKeysClicksAndClosing) {
  using Script = std::function<void(BoxWindow & box, Uint32 game)>;
  auto button = [](BoxWindow& box, int i) { return CentreOf(box.Layout().buttons[static_cast<std::size_t>(i)]); };
  const struct {
    const char* name;
    bool confirm;
    Script script;
    bool ok;
  } cases[] = {
      {"Enter", true, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_RETURN); }, true},
      {"Enter on the keypad", true, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_KP_ENTER); }, true},
      {"Escape", true, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_ESCAPE); }, false},
      {"closing the box", true, [](BoxWindow& box, Uint32) { WindowEventTo(box.Id(), SDL_WINDOWEVENT_CLOSE); }, false},
      {"Tab, Enter", true,
       [](BoxWindow& box, Uint32) {
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      {"Tab, Tab, Enter", true,
       [](BoxWindow& box, Uint32) {
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Right, Enter", true,
       [](BoxWindow& box, Uint32) {
         StrokeTo(box.Id(), SDLK_RIGHT);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      {"Tab, Escape", true,
       [](BoxWindow& box, Uint32) {
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_ESCAPE);
       },
       false},
      {"a click on OK", true, [&](BoxWindow& box, Uint32) { ClickTo(box.Id(), button(box, 0)); }, true},
      {"a click on Abbrechen", true, [&](BoxWindow& box, Uint32) { ClickTo(box.Id(), button(box, 1)); }, false},
      // The pointer only highlights: Enter still answers the focus.
      {"the pointer over Abbrechen, Enter", true,
       [&](BoxWindow& box, Uint32) {
         MotionTo(box.Id(), button(box, 1));
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"the pointer passing over Abbrechen to OK and off, Tab, Enter", true,
       [&](BoxWindow& box, Uint32) {
         MotionTo(box.Id(), button(box, 1));
         MotionTo(box.Id(), button(box, 0));
         MotionTo(box.Id(), {2, 2});
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      {"a press on Abbrechen moves the focus there, released off it, Enter", true,
       [&](BoxWindow& box, Uint32) {
         ButtonTo(box.Id(), SDL_MOUSEBUTTONDOWN, button(box, 1));
         ButtonTo(box.Id(), SDL_MOUSEBUTTONUP, {2, 2});
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      // Not answers: then Enter decides.
      {"a press on Abbrechen released off it", true,
       [&](BoxWindow& box, Uint32) {
         ButtonTo(box.Id(), SDL_MOUSEBUTTONDOWN, button(box, 1));
         ButtonTo(box.Id(), SDL_MOUSEBUTTONUP, {2, 2});
         StrokeTo(box.Id(), SDLK_LEFT);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"a click beside the buttons", true,
       [](BoxWindow& box, Uint32) {
         ClickTo(box.Id(), {2, box.Layout().height - 2});
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Escape released that was pressed before the box", true,
       [](BoxWindow& box, Uint32) {
         KeyTo(box.Id(), SDL_KEYUP, SDLK_ESCAPE);
         KeyTo(box.Id(), SDL_KEYDOWN, SDLK_ESCAPE, true);
         KeyTo(box.Id(), SDL_KEYUP, SDLK_ESCAPE);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Escape and a click on the game's window", true,
       [](BoxWindow& box, Uint32 game) {
         StrokeTo(game, SDLK_ESCAPE);
         ClickTo(game, {360, 170});
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Notify: Enter", false, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_RETURN); }, true},
      {"Notify: Escape", false, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_ESCAPE); }, true},
      {"Notify: Tab keeps the one button", false,
       [](BoxWindow& box, Uint32) {
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Notify: a click on OK", false, [&](BoxWindow& box, Uint32) { ClickTo(box.Id(), button(box, 0)); }, true},
      {"Notify: closing the box", false, [](BoxWindow& box, Uint32) { WindowEventTo(box.Id(), SDL_WINDOWEVENT_CLOSE); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnTurns({[&](BoxWindow& box) { c.script(box, MainId()); },
             [&](BoxWindow& box) {
               ADD_FAILURE() << "the script did not answer the box";
               StrokeTo(box.Id(), SDLK_ESCAPE);
             }});
    if (c.confirm) {
      EXPECT_EQ(kit.Confirm(u"Wirklich beenden?", true), c.ok);
    } else {
      kit.Notify(u"Richtig!", false);
    }
  }
}

TEST_F(Boxes, DrawTheFocusWhereTabAndTheArrowKeysMoveIt) {
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    int focus;
  } steps[] = {
      {SDLK_TAB, KMOD_NONE, 1},  {SDLK_TAB, KMOD_NONE, 0}, {SDLK_RIGHT, KMOD_NONE, 1}, {SDLK_LEFT, KMOD_NONE, 0},
      {SDLK_DOWN, KMOD_NONE, 1}, {SDLK_UP, KMOD_NONE, 0},  {SDLK_TAB, KMOD_LSHIFT, 1},
  };
  std::vector<Turn> turns;
  int checked = 0;
  for (std::size_t i = 0; i <= std::size(steps); ++i) {
    turns.push_back([&, i](BoxWindow& box) {
      if (i > 0) {
        const BoxShot shot(box);
        const int focus = steps[i - 1].focus;
        SCOPED_TRACE("after step " + std::to_string(i - 1));
        EXPECT_EQ(box.Focus(), focus);
        EXPECT_TRUE(shot.Highlighted(box.Layout().buttons[static_cast<std::size_t>(focus)]));
        EXPECT_TRUE(shot.Plain(box.Layout().buttons[static_cast<std::size_t>(1 - focus)]));
        ++checked;
      }
      if (i < std::size(steps)) {
        KeyTo(box.Id(), SDL_KEYDOWN, steps[i].key, false, steps[i].mod);
      } else {
        StrokeTo(box.Id(), SDLK_RETURN);  // on Abbrechen
      }
    });
  }
  OnTurns(turns);
  EXPECT_FALSE(kit.Confirm(u"Wirklich aufgeben?", true));
  EXPECT_EQ(checked, static_cast<int>(std::size(steps)));
}

TEST_F(Boxes, DrawTheButtonUnderThePointerApartFromTheFocusWhichStays) {
  // The look of a button: its outlines 1 and 4 pixels inside.
  enum Look { plain, hovered, focused };
  auto lookOf = [](const BoxShot& shot, const SDL_Rect& b) {
    const int y = b.y + b.h / 2;
    const bool one = Dark(shot.At(b.x + 1, y)) && Dark(shot.At(b.x + b.w - 1, y));
    const bool four = Dark(shot.At(b.x + 4, y)) && Dark(shot.At(b.x + b.w - 4, y));
    return four ? focused : one ? hovered : plain;
  };
  auto centre = [](BoxWindow& box, int i) { return CentreOf(box.Layout().buttons[static_cast<std::size_t>(i)]); };
  const struct {
    const char* step;
    std::function<void(BoxWindow&)> push;
    int hovered;
    Look ok, cancel;
  } steps[] = {
      {"the pointer onto Abbrechen", [&](BoxWindow& box) { MotionTo(box.Id(), centre(box, 1)); }, 1, focused, hovered},
      {"onto OK", [&](BoxWindow& box) { MotionTo(box.Id(), centre(box, 0)); }, 0, focused, plain},
      {"Tab with the pointer on OK", [&](BoxWindow& box) { StrokeTo(box.Id(), SDLK_TAB); }, 0, hovered, focused},
      {"beside the buttons", [&](BoxWindow& box) { MotionTo(box.Id(), {2, 2}); }, -1, plain, focused},
      {"onto OK, then out of the box",
       [&](BoxWindow& box) {
         MotionTo(box.Id(), centre(box, 0));
         WindowEventTo(box.Id(), SDL_WINDOWEVENT_LEAVE);
       },
       -1, plain, focused},
  };
  std::vector<Turn> turns;
  for (std::size_t i = 0; i <= std::size(steps); ++i) {
    turns.push_back([&, i](BoxWindow& box) {
      if (i > 0) {
        const auto& s = steps[i - 1];
        SCOPED_TRACE(s.step);
        const BoxShot shot(box);
        EXPECT_EQ(box.Hovered(), s.hovered);
        EXPECT_EQ(box.Focus(), s.cancel == focused ? 1 : 0);
        EXPECT_EQ(lookOf(shot, box.Layout().buttons[0]), s.ok);
        EXPECT_EQ(lookOf(shot, box.Layout().buttons[1]), s.cancel);
      }
      if (i < std::size(steps)) {
        steps[i].push(box);
      } else {
        StrokeTo(box.Id(), SDLK_RETURN);  // the focus is on Abbrechen
      }
    });
  }
  OnTurns(turns);
  EXPECT_FALSE(kit.Confirm(u"Wirklich aufgeben?", true));
}

TEST_F(Boxes, LeaveTheGameItsInputFromBeforeAndNothingOfTheirOwnTime) {
  // Pending before the box: a key, a typed letter, a click.
  PushKey(SDLK_LEFT);
  PushText("q");
  PushButton(SDL_BUTTON_LEFT, 10, 10);
  OnTurns({[&](BoxWindow& box) {
    const Uint32 game = MainId();
    // The box takes the focus from the game's window.
    WindowEventTo(game, SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEventTo(box.Id(), SDL_WINDOWEVENT_FOCUS_GAINED);
    // Typing and clicking, in the box and on the game's window.
    TextTo(box.Id(), "x");
    StrokeTo(box.Id(), SDLK_a);
    StrokeTo(game, SDLK_UP);
    TextTo(game, "y");
    ClickTo(game, {300, 200});
    MotionTo(game, {310, 210});
    // The close button of the game's window, and a quit.
    WindowEventTo(game, SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    PushTo(quit);
    // Enter held in the box: its repeats, then the release that answers.
    KeyTo(box.Id(), SDL_KEYDOWN, SDLK_RETURN);
    KeyTo(box.Id(), SDL_KEYDOWN, SDLK_RETURN, true);
    KeyTo(box.Id(), SDL_KEYDOWN, SDLK_RETURN, true);
    KeyTo(box.Id(), SDL_KEYUP, SDLK_RETURN);
    // Already queued when the box goes: its focus goes back to the game.
    WindowEventTo(box.Id(), SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEventTo(game, SDL_WINDOWEVENT_FOCUS_GAINED);
  }});
  EXPECT_TRUE(kit.Confirm(u"Wirklich aufgeben?", true));
  EXPECT_EQ(kit.PendingKeyHits(kit::key::left), 1);
  for (const int key : {kit::key::enter, kit::key::up, int{'A'}}) EXPECT_EQ(kit.PendingKeyHits(key), 0) << key;
  EXPECT_EQ(kit.NextCharTyped(), 'q');
  EXPECT_EQ(kit.NextCharTyped(), 0);
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 1);
  EXPECT_EQ(kit.MousePosX(), 10);
  EXPECT_EQ(kit.MousePosY(), 10);
  // The game's window could not be closed while it owned the box.
  EXPECT_FALSE(kit.TakeCloseRequest());
}

TEST_F(Boxes, GoAwayWhenAnswered) {
  Uint32 boxId = 0;
  OnTurns({[&](BoxWindow& box) {
    boxId = box.Id();
    EXPECT_NE(SDL_GetWindowFromID(boxId), nullptr);
    StrokeTo(boxId, SDLK_RETURN);
  }});
  kit.Notify(u"Richtig!", false);
  EXPECT_EQ(SDL_GetWindowFromID(boxId), nullptr);
  EXPECT_NE(SDL_GetWindowFromID(MainId()), nullptr);
}

// --- The end on a signal ------------------------------------------------------------

// A kit as the game sets it up, whose end handler tells on standard error
// whether a box was still there when it ran.
class EndSignals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  static void Saving(kit::sdl::SdlKit& kit, const Uint32* boxId = nullptr) {
    kit.AtProgramEnd([boxId] {
      std::cerr << (boxId && SDL_GetWindowFromID(*boxId) ? "saved with the box open" : "saved") << std::endl;
    });
  }
};

const int endSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Tells each box on standard error (caption, error icon, buttons, text),
// then answers it with Enter, or with an end signal where signalled.
void AnswerFatalBoxes(kit::sdl::SdlKit& kit, bool signalled = false) {
  kit.SetBoxHook([signalled, turns = 0, shown = Uint32{0}](BoxWindow& box) mutable {
    if (box.Id() != shown) {
      shown = box.Id();
      turns = 0;
    }
    if (++turns > 40) std::exit(4);  // neither answered nor ended
    if (turns > 1) return;
    const BoxShot shot(box);
    const SDL_Rect& icon = shot.layout.icon;
    const bool errorIcon = shot.At(0.5, 0.15, icon) == kit::sdl::errorRed && shot.At(0.5, 0.5, icon) == white &&
                           shot.At(0.3, 0.3, icon) == white;
    std::cerr << (shot.title == "7Down" && errorIcon && shot.layout.buttons.size() == 1 ? "" : "not the error box: ")
              << "box:";
    for (const auto& line : box.Lines()) std::cerr << " " << kit::ToUtf8(line);
    std::cerr << std::endl;
    if (signalled) {
      std::raise(SIGTERM);
    } else {
      StrokeTo(box.Id(), SDLK_RETURN);
    }
  });
}

TEST_F(EndSignals, EndTheProgramInOrderWhileTheGameWaitsOrPolls) {
  for (const int signal : endSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          Saving(kit);
          const auto timer = kit.CreateTimer(60);
          std::raise(signal);
          timer->Wait();
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "(^|\n)saved\n$");
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          Saving(kit);
          std::raise(signal);
          kit.PendingKeyHits(kit::key::enter);
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "(^|\n)saved\n$");
  }
}

TEST_F(EndSignals, EndTheProgramInOrderWhileABoxIsOpenTheBoxGoneFirst) {
  for (const int signal : endSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          kit.SetWindowTitle(u"7Down");
          kit.OpenGraphicsWindow(width, height, 0, 60, 0);
          Uint32 boxId = 0;
          Saving(kit, &boxId);
          int turns = 0;
          kit.SetBoxHook([&](BoxWindow& box) {
            boxId = box.Id();
            if (turns++ == 0) std::raise(signal);
            if (turns > 20) std::exit(4);  // the signal was not seen
          });
          kit.Confirm(u"Wirklich beenden?", true);
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "(^|\n)saved\n$");
  }
}

TEST_F(EndSignals, OneIgnoredAtStartStaysIgnored) {
  // As nohup starts it (SIGHUP), or a shell its background job (SIGINT).
  for (const int signal : endSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          std::signal(signal, SIG_IGN);
          kit::sdl::SdlKit kit;
          Saving(kit);
          std::raise(signal);
          kit.PendingKeyHits(kit::key::enter);
          std::cerr << "still running" << std::endl;
          std::exit(3);
        },
        ::testing::ExitedWithCode(3), "(^|\n)still running\n$");
  }
}

TEST_F(EndSignals, ABrokenPipeOrAFileSizeLimitKillsNothing) {
  for (const int signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          std::raise(signal);
          std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
  }
}

TEST_F(EndSignals, AKitErrorIsShownInTheErrorBoxBeforeTheEndHandlersRunEachErrorOnce) {
  const struct {
    const char* name;
    bool window;        // the game's window is open
    bool saveFails;     // the end handler raises the write error
    bool signalled;     // an end signal comes while the box is open
    const char* error;  // told to Fail
    const char* output;
  } cases[] = {
      {"a damaged file", true, false, false, "Error reading from stream",
       "^Error reading from stream\nbox: Error reading from stream\nsaved\n$"},
      {"with its file and reason, on two lines", true, false, false,
       "Error reading from stream\n\"H.score\": Permission denied",
       "^Error reading from stream\n\"H.score\": Permission denied\n"
       "box: Error reading from stream \"H.score\": Permission denied\nsaved\n$"},
      {"before the window opens", false, false, false, "List index out of range",
       "^List index out of range\nbox: List index out of range\nsaved\n$"},
      {"then a save that fails", true, true, false, "Error reading from stream",
       "^Error reading from stream\nbox: Error reading from stream\nError writing to stream\n"
       "box: Error writing to stream\nsaved\n$"},
      {"a signal while the box is open", true, false, true, "Error reading from stream",
       "^Error reading from stream\nbox: Error reading from stream\nsaved\n$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          kit::sdl::SdlKit kit;
          kit.SetWindowTitle(u"7Down");
          if (c.window) kit.OpenGraphicsWindow(width, height, 0, 60, 0);
          Saving(kit);
          if (c.saveFails) kit.AtProgramEnd([&kit] { kit.Fail(kit::writeError); });
          AnswerFatalBoxes(kit, c.signalled);
          kit.Fail(c.error);
        },
        ::testing::ExitedWithCode(255), c.output);
  }
}

TEST_F(EndSignals, AFileSizeLimitMakesTheSaveFailWithTheWriteError) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "limited.H.score";
  std::filesystem::remove(file);
  EXPECT_EXIT(
      {
        kit::sdl::SdlKit kit;
        kit.SetWindowTitle(u"7Down");
        Saving(kit);
        AnswerFatalBoxes(kit);
        rlimit limit{};
        // Room for what goes to standard error, which the test reads from a
        // file.
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        auto stream = kit.CreateForWrite(kit::FromUtf8(file.string()));
        if (!stream) std::exit(4);
        stream->WriteString(kit::Text(65536, u'x'));
        stream->Close();
        std::exit(3);
      },
      ::testing::ExitedWithCode(255),
      "Error writing to stream \\(\".*limited.H.score\": File too large\\)\nbox: Error writing to stream \\(\".*limited.H.score\": File too large\\)\nsaved\n$");
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace sdltest
