// Notify and Confirm as the kit's own box: a real second window under the
// dummy driver, its pixels read back and its events pushed by the tests
// from the box's own loop.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/sdl/box_window.h"
#include "kit/sdl/icons.h"
#include "kit/text.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using kit::sdl::BoxWindow;

// Halving rounds down, so a rectangle at x 10 and 75 wide gives x 47, which is still inside it.
// The tests aim clicks and pointer motions at buttons with this.
SDL_Point CentreOf(const SDL_Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Notify and Confirm come back only once their box is answered, so a test cannot act on an open
// box after the call. Each test first hands its steps to OnTurns, then opens the box, and the
// box's own loop runs those steps.
class Boxes : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // If no font is found, the fatal assertion leaves SetUp and gtest skips the test body, so no
    // test measures with a missing font.
    font = kit.LoadTrueTypeFont(u"\\fonts\\Arial.ttf", 18, kit::fontStyle::smooth);
    ASSERT_NE(font, kit::noFont) << "no Arial or metric-compatible font (fonts-liberation2)";
    // The expected text widths come from the kit's current font, so the font is made current
    // before any box is laid out.
    kit.UseFont(font);
  }

  // Turn n of the box's loop runs turns[n]; a box still open long after is
  // closed, and the test fails.
  using Turn = std::function<void(BoxWindow& box)>;
  // The turn count lives in the hook, not in the box. A second box under the same hook would go on
  // from the old count, so call this again before each box.
  void OnTurns(std::vector<Turn> turns) {
    kit.SetBoxHook([turns = std::move(turns), turn = std::size_t{0}](BoxWindow& box) mutable {
      if (turn < turns.size()) turns[turn](box);
      // With one scripted turn this fires on turn 21. The equality makes it report once, and the
      // close event then lets the call under test return.
      if (turn == turns.size() + 20) {
        ADD_FAILURE() << "the box was not answered";
        Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_CLOSE));
      }
      // Reached when even the close event did not end the box. With one scripted turn that is turn
      // 42; aborting ends the run, which would otherwise loop for ever.
      if (turn > turns.size() + 40) std::abort();
      ++turn;
    });
  }

  // gtest builds a new fixture for each test, so the font is loaded anew with that test's kit.
  kit::Font font = kit::noFont;
};

// Each case takes a picture of the open box on its first turn and answers it at once. All checks
// run afterwards, on the picture and the layout saved with it, when the box itself is gone.
TEST_F(Boxes, ShowTheirIconTheMessageInTheGameFontAndTheGameButtonsCentredOverTheWindow) {
  const struct {
    std::u16string text;
    bool confirm;
    // False selects the built-in font, so the layout is also checked against a font with other
    // measures.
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
    // Set before the box opens and left alone until the case ends: the widths and heights expected
    // below are measured with the current font and must match the one the box used.
    kit.UseFont(c.gameFont ? font : kit::noFont);
    // Empty until the hook has run, so a box that never ran its loop fails the assertion below
    // before the picture is used.
    std::optional<BoxShot> shot;
    OnTurns({[&](BoxWindow& box) {
      // The picture is taken before the answer is pushed, because it needs the box still open.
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
    // Halving odd sizes rounds down on both sides, hence the tolerance of one pixel.
    EXPECT_NEAR(shot->frame.x + shot->frame.w / 2, mainX + width / 2, 1);
    EXPECT_NEAR(shot->frame.y + shot->frame.h / 2, mainY + height / 2, 1);

    // Confirm (always asked with warn) has the warning icon, Notify the
    // information icon.
    const SDL_Rect& icon = layout.icon;
    if (c.confirm) {
      // Two probes, one on the body and one on the mark, so an icon filled with a single colour
      // fails.
      EXPECT_EQ(shot->At(0.3, 0.8, icon), kit::sdl::warningAmber);
      EXPECT_EQ(shot->At(0.5, 0.5, icon), kit::sdl::warningMark);
    } else {
      EXPECT_EQ(shot->At(0.5, 0.15, icon), kit::sdl::informationBlue);
      EXPECT_EQ(shot->At(0.5, 0.6, icon), white);
    }
    // The icon does not fill its rectangle: at the corner the white of the box shows.
    EXPECT_EQ(shot->At(icon.x, icon.y), white);
    EXPECT_EQ(shot->At(1, 1), white);
    EXPECT_EQ(shot->At(layout.width - 2, layout.height - 2), white);

    // Each line in its own row, as wide as the game's font measures it.
    const auto lines = kit::sdl::SplitLines(c.text);
    // An empty string measures one line high, which gives the distance between rows.
    const int lineHeight = kit.MeasureTextHeight(u"");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int top = layout.text.y + static_cast<int>(i) * lineHeight;
      // The search begins right of the icon so that its pixels do not count as text, and stops one
      // row short of the next line so that only this line's ink is found.
      const auto [left, right] = shot->InkColumns(icon.x + icon.w, top, layout.width - 1, top + lineHeight - 1);
      const int measured = kit.MeasureTextWidth(lines[i]);
      // Glyphs leave some space at their sides, so the ink may begin up to 3 pixels late and end
      // up to 5 early. For a text at x 60 measured as 100 wide, the ink begins in 60 to 63 and
      // ends in 155 to 160.
      EXPECT_GE(left, layout.text.x) << "line " << i;
      EXPECT_LE(left, layout.text.x + 3) << "line " << i;
      EXPECT_LE(right, layout.text.x + measured) << "line " << i;
      EXPECT_GE(right, layout.text.x + measured - 5) << "line " << i;
    }

    // OK first and focused, with the inner outlines; Abbrechen plain.
    ASSERT_EQ(layout.buttons.size(), c.confirm ? 2u : 1u);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
      const SDL_Rect& b = layout.buttons[i];
      // The outline includes the column at x + w and the row at y + h: a button at x 100 and 75
      // wide has its sides in columns 100 and 175. The top and bottom are probed 2 pixels in from
      // the left side.
      for (const SDL_Point edge : {SDL_Point{b.x, b.y + b.h / 2}, SDL_Point{b.x + b.w, b.y + b.h / 2},
                                   SDL_Point{b.x + 2, b.y}, SDL_Point{b.x + 2, b.y + b.h}})
        EXPECT_EQ(shot->At(edge.x, edge.y), black) << "button " << i << " at " << edge.x << "," << edge.y;
      // Both looks are asked of each button, so one that shows neither, or both, fails as well.
      EXPECT_EQ(shot->Highlighted(b), i == 0) << "button " << i;
      EXPECT_EQ(shot->Plain(b), i != 0) << "button " << i;
      const kit::Text label = i == 0 ? u"OK" : u"Abbrechen";
      // Starting 5 pixels inside skips the border and the inner outlines, the deepest of which
      // lies 4 pixels in, and leaves only the label's ink.
      const auto [left, right] = shot->InkColumns(b.x + 5, b.y + 5, b.x + b.w - 5, b.y + b.h - 5);
      EXPECT_NEAR(right - left + 1, kit.MeasureTextWidth(label), 3) << "button " << i;
      EXPECT_NEAR((left + right) / 2, b.x + b.w / 2, 2) << "button " << i;
    }
  }
}

// Every case opens a box of its own and pushes its whole script in the first turn. Where an event
// must not count as an answer, a final Enter shows through the result which button still had the
// focus.
TEST_F(Boxes, AreAnsweredByKeysClicksAndClosing) {
  using Script = std::function<void(BoxWindow & box, Uint32 game)>;
  // Button 0 is OK and button 1 is Abbrechen; a Notify box has only button 0.
  auto button = [](BoxWindow& box, int i) { return CentreOf(box.Layout().buttons[static_cast<std::size_t>(i)]); };
  const struct {
    const char* name;
    bool confirm;
    Script script;
    // Compared with what Confirm returns. For Notify the check is that the script answers the box
    // at all.
    bool ok;
  } cases[] = {
      {"Enter", true, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_RETURN); }, true},
      {"Enter on the keypad", true, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_KP_ENTER); }, true},
      {"Escape", true, [](BoxWindow& box, Uint32) { StrokeTo(box.Id(), SDLK_ESCAPE); }, false},
      {"closing the box", true,
       [](BoxWindow& box, Uint32) { Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_CLOSE)); }, false},
      {"Tab, Enter", true,
       [](BoxWindow& box, Uint32) {
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      {"Tab, Tab, Enter", true,
       [](BoxWindow& box, Uint32) {
         // With two buttons the focus wraps round, from OK to Abbrechen and back to OK.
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
         // Escape declines wherever the focus is.
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_ESCAPE);
       },
       false},
      {"a click on OK", true, [&](BoxWindow& box, Uint32) { ClickTo(box.Id(), button(box, 0)); }, true},
      {"a click on Abbrechen", true, [&](BoxWindow& box, Uint32) { ClickTo(box.Id(), button(box, 1)); }, false},
      // The pointer only highlights: Enter still answers the focus.
      {"the pointer over Abbrechen, Enter", true,
       [&](BoxWindow& box, Uint32) {
         Push(sdlevent::Motion(box.Id(), button(box, 1)));
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"the pointer passing over Abbrechen to OK and off, Tab, Enter", true,
       [&](BoxWindow& box, Uint32) {
         Push(sdlevent::Motion(box.Id(), button(box, 1)));
         Push(sdlevent::Motion(box.Id(), button(box, 0)));
         // The point 2, 2 is in the margin, off both buttons. The focus was on OK throughout, so
         // the one Tab brings it to Abbrechen.
         Push(sdlevent::Motion(box.Id(), {2, 2}));
         StrokeTo(box.Id(), SDLK_TAB);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      {"a press on Abbrechen moves the focus there, released off it, Enter", true,
       [&](BoxWindow& box, Uint32) {
         Push(sdlevent::Button(box.Id(), SDL_MOUSEBUTTONDOWN, button(box, 1)));
         Push(sdlevent::Button(box.Id(), SDL_MOUSEBUTTONUP, {2, 2}));
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       false},
      // Not answers: then Enter decides.
      {"a press on Abbrechen released off it", true,
       [&](BoxWindow& box, Uint32) {
         Push(sdlevent::Button(box.Id(), SDL_MOUSEBUTTONDOWN, button(box, 1)));
         Push(sdlevent::Button(box.Id(), SDL_MOUSEBUTTONUP, {2, 2}));
         // The press had moved the focus to Abbrechen. Left brings it back to OK, so a true result
         // shows that neither press nor release had answered.
         StrokeTo(box.Id(), SDLK_LEFT);
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"a click beside the buttons", true,
       [](BoxWindow& box, Uint32) {
         // Near the lower left corner, off the buttons: the click neither answers nor moves the
         // focus.
         ClickTo(box.Id(), {2, box.Layout().height - 2});
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Escape released that was pressed before the box", true,
       [](BoxWindow& box, Uint32) {
         // None of these is a fresh press: a release, a repeat of a held key, and its release. Had
         // one of them counted, Confirm would return false.
         Push(sdlevent::Key(box.Id(), SDL_KEYUP, SDLK_ESCAPE));
         Push(sdlevent::Key(box.Id(), SDL_KEYDOWN, SDLK_ESCAPE, true));
         Push(sdlevent::Key(box.Id(), SDL_KEYUP, SDLK_ESCAPE));
         StrokeTo(box.Id(), SDLK_RETURN);
       },
       true},
      {"Escape and a click on the game's window", true,
       [](BoxWindow& box, Uint32 game) {
         // These carry the id of the game's window, so the box must not take them as its own.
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
      {"Notify: closing the box", false,
       [](BoxWindow& box, Uint32) { Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_CLOSE)); }, true},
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

// Turn i first checks what step i - 1 did and then pushes step i, so each effect is drawn before
// it is examined.
TEST_F(Boxes, DrawTheFocusWhereTabAndTheArrowKeysMoveIt) {
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    // The button with the focus after the step, counted from OK as 0. The last step starts on OK,
    // and Shift+Tab wraps backwards to Abbrechen.
    int focus;
  } steps[] = {
      {SDLK_TAB, KMOD_NONE, 1},  {SDLK_TAB, KMOD_NONE, 0}, {SDLK_RIGHT, KMOD_NONE, 1}, {SDLK_LEFT, KMOD_NONE, 0},
      {SDLK_DOWN, KMOD_NONE, 1}, {SDLK_UP, KMOD_NONE, 0},  {SDLK_TAB, KMOD_LSHIFT, 1},
  };
  std::vector<Turn> turns;
  int checked = 0;
  // One turn more than there are steps: the seven steps need an eighth turn to check the last one
  // and answer the box.
  for (std::size_t i = 0; i <= std::size(steps); ++i) {
    // The index is copied because the loop is over when the hook runs; the rest is captured by
    // reference and outlives the box.
    turns.push_back([&, i](BoxWindow& box) {
      if (i > 0) {
        const BoxShot shot(box);
        const int focus = steps[i - 1].focus;
        SCOPED_TRACE("after step " + std::to_string(i - 1));
        EXPECT_EQ(box.Focus(), focus);
        EXPECT_TRUE(shot.Highlighted(box.Layout().buttons[static_cast<std::size_t>(focus)]));
        EXPECT_TRUE(shot.Plain(box.Layout().buttons[static_cast<std::size_t>(1 - focus)]));
        // Counted so that a box closing early, with steps left unchecked, fails at the end.
        ++checked;
      }
      if (i < std::size(steps)) {
        // Only the press is pushed: the focus moves on key down, without waiting for the release.
        Push(sdlevent::Key(box.Id(), SDL_KEYDOWN, steps[i].key, false, steps[i].mod));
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
  // Both sides are sampled at half height. For a button at x 100 and 75 wide these are columns 101
  // and 174 for the outer outline, 104 and 171 for the inner one.
  auto lookOf = [](const BoxShot& shot, const SDL_Rect& b) {
    const int y = b.y + b.h / 2;
    const bool one = Dark(shot.At(b.x + 1, y)) && Dark(shot.At(b.x + b.w - 1, y));
    const bool four = Dark(shot.At(b.x + 4, y)) && Dark(shot.At(b.x + b.w - 4, y));
    // The inner outline is decisive, so a button that has both the focus and the pointer counts as
    // focused, as the step onto OK expects.
    return four ? focused : one ? hovered : plain;
  };
  auto centre = [](BoxWindow& box, int i) { return CentreOf(box.Layout().buttons[static_cast<std::size_t>(i)]); };
  const struct {
    const char* step;
    std::function<void(BoxWindow&)> push;
    // The button under the pointer, or -1 for none.
    int hovered;
    Look ok, cancel;
  } steps[] = {
      {"the pointer onto Abbrechen", [&](BoxWindow& box) { Push(sdlevent::Motion(box.Id(), centre(box, 1))); }, 1,
       focused, hovered},
      {"onto OK", [&](BoxWindow& box) { Push(sdlevent::Motion(box.Id(), centre(box, 0))); }, 0, focused, plain},
      {"Tab with the pointer on OK", [&](BoxWindow& box) { StrokeTo(box.Id(), SDLK_TAB); }, 0, hovered, focused},
      {"beside the buttons",
       [&](BoxWindow& box) {
         Push(sdlevent::Motion(box.Id(), {2, 2}));
       },
       -1, plain, focused},
      {"onto OK, then out of the box",
       [&](BoxWindow& box) {
         Push(sdlevent::Motion(box.Id(), centre(box, 0)));
         // The last motion was on OK, so only the leave event can clear the highlight.
         Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_LEAVE));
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
        // The expected focus follows from the looks: it is on Abbrechen exactly where its look is
        // focused.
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

// Input queued before the box must still reach the game afterwards, while whatever arrives during
// the box, for either window, must leave no trace.
TEST_F(Boxes, LeaveTheGameItsInputFromBeforeAndNothingOfTheirOwnTime) {
  // Pending before the box: a key, a typed letter, a click.
  PushKey(SDLK_LEFT);
  PushText("q");
  PushButton(SDL_BUTTON_LEFT, 10, 10);
  OnTurns({[&](BoxWindow& box) {
    const Uint32 game = MainId();
    // The box takes the focus from the game's window.
    Push(sdlevent::OfWindow(game, SDL_WINDOWEVENT_FOCUS_LOST));
    Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_FOCUS_GAINED));
    // Typing and clicking, in the box and on the game's window.
    Push(sdlevent::Text(box.Id(), "x"));
    StrokeTo(box.Id(), SDLK_a);
    StrokeTo(game, SDLK_UP);
    Push(sdlevent::Text(game, "y"));
    ClickTo(game, {300, 200});
    Push(sdlevent::Motion(game, {310, 210}));
    // The close button of the game's window, and a quit.
    Push(sdlevent::OfWindow(game, SDL_WINDOWEVENT_CLOSE));
    Push(sdlevent::Quit());
    // Enter held in the box: its repeats, then the release that answers.
    Push(sdlevent::Key(box.Id(), SDL_KEYDOWN, SDLK_RETURN));
    // Repeats of the held key do not answer; the box stays open until the release.
    Push(sdlevent::Key(box.Id(), SDL_KEYDOWN, SDLK_RETURN, true));
    Push(sdlevent::Key(box.Id(), SDL_KEYDOWN, SDLK_RETURN, true));
    Push(sdlevent::Key(box.Id(), SDL_KEYUP, SDLK_RETURN));
    // Already queued when the box goes: its focus goes back to the game.
    Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_FOCUS_LOST));
    Push(sdlevent::OfWindow(game, SDL_WINDOWEVENT_FOCUS_GAINED));
  }});
  EXPECT_TRUE(kit.Confirm(u"Wirklich aufgeben?", true));
  EXPECT_EQ(kit.PendingKeyHits(kit::key::left), 1);
  // Enter and A went to the box, Up to the game's window while the box was open; none may show up
  // as a hit.
  for (const int key : {kit::key::enter, kit::key::up, int{'A'}}) EXPECT_EQ(kit.PendingKeyHits(key), 0) << key;
  EXPECT_EQ(kit.NextCharTyped(), 'q');
  // Only the letter typed before the box is there: neither x nor y was kept.
  EXPECT_EQ(kit.NextCharTyped(), 0);
  EXPECT_EQ(kit.PendingMouseHits(kit::leftMouseButton), 1);
  // Still the place of the earlier click, despite the click at 300, 200 and the motion to 310,
  // 210.
  EXPECT_EQ(kit.MousePosX(), 10);
  EXPECT_EQ(kit.MousePosY(), 10);
  // The game's window could not be closed while it owned the box.
  EXPECT_FALSE(kit.TakeCloseRequest());
}

TEST_F(Boxes, GoAwayWhenAnswered) {
  Uint32 boxId = 0;
  OnTurns({[&](BoxWindow& box) {
    boxId = box.Id();
    // Shows that the id names a live window while the box is open, so the null found afterwards
    // means the window was destroyed.
    EXPECT_NE(SDL_GetWindowFromID(boxId), nullptr);
    StrokeTo(boxId, SDLK_RETURN);
  }});
  kit.Notify(u"Richtig!", false);
  EXPECT_EQ(SDL_GetWindowFromID(boxId), nullptr);
  EXPECT_NE(SDL_GetWindowFromID(MainId()), nullptr);
}

}  // namespace
}  // namespace sdltest
