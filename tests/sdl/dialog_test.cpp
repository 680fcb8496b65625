// Notify and Confirm, with the box scripted in place of SDL's, and SDL's own
// box under the dummy driver, which cannot show one.
#include <string>

#include "kit/sdl/message_box.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

class Dialogs : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    kit.SetWindowTitle(u"7Down – Rätsel");
    kit.SetMessageBoxFunction([this](const kit::sdl::MessageBoxData& box, int& buttonId) {
      shown = box;
      title = box.title;
      message = box.message;
      for (int i = 0; i < box.numbuttons; ++i) {
        buttons += std::string(box.buttons[i].text) + "=" + std::to_string(box.buttons[i].buttonid);
        if (box.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) buttons += "+enter";
        if (box.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) buttons += "+escape";
        buttons += " ";
      }
      if (whileOpen) whileOpen();
      buttonId = answer;
      return answer == failed ? -1 : 0;
    });
  }

  // The id of the button pressed; -1 the box closed by the window manager.
  static constexpr int failed = -100;
  int answer = 0;
  std::function<void()> whileOpen;
  kit::sdl::MessageBoxData shown{};
  std::string title, message, buttons;
};

TEST_F(Dialogs, ConfirmAsksWithOkAndAbbrechenOverTheWindow) {
  answer = kit::sdl::okButton;
  EXPECT_TRUE(kit.Confirm(u"Wirklich beenden?\nJa?", true));
  EXPECT_EQ(title, "7Down – Rätsel");
  EXPECT_EQ(message, "Wirklich beenden?\nJa?");
  EXPECT_EQ(buttons, "OK=1+enter Abbrechen=0+escape ");
  EXPECT_EQ(shown.window, kit.Window());
  EXPECT_TRUE(shown.flags & SDL_MESSAGEBOX_WARNING);
}

TEST_F(Dialogs, ConfirmIsTrueOnlyForOk) {
  const struct {
    int answer;
    bool ok;
  } cases[] = {{kit::sdl::okButton, true}, {kit::sdl::cancelButton, false}, {-1, false}, {failed, false}};
  for (const auto& c : cases) {
    answer = c.answer;
    testing::internal::CaptureStderr();
    EXPECT_EQ(kit.Confirm(u"Aufgeben?", false), c.ok) << c.answer;
    const std::string told = testing::internal::GetCapturedStderr();
    // Only a box that could not be shown is told on standard error.
    EXPECT_EQ(told.find("Aufgeben?") != std::string::npos, c.answer == failed) << told;
  }
}

TEST_F(Dialogs, NotifyShowsOneOkButtonWithTheInformationIcon) {
  answer = kit::sdl::okButton;
  kit.Notify(u"Die Zeit ist um!", false);
  EXPECT_EQ(message, "Die Zeit ist um!");
  EXPECT_EQ(buttons, "OK=1+enter+escape ");
  EXPECT_TRUE(shown.flags & SDL_MESSAGEBOX_INFORMATION);
  EXPECT_FALSE(shown.flags & SDL_MESSAGEBOX_WARNING);
}

TEST_F(Dialogs, InputBeforeTheBoxCountsAndInputMeantForItDoesNot) {
  PushKey(SDLK_LEFT);
  PushText("q");
  PushButton(SDL_BUTTON_LEFT, 10, 10);
  whileOpen = [this] {
    // The box takes the focus, the answering key goes to it, clicks on the
    // main window come late, and the focus comes back.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushKey(SDLK_RETURN);
    PushText("x");
    PushButton(SDL_BUTTON_LEFT, 300, 200);
    PushMotion(310, 210);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  answer = kit::sdl::okButton;
  EXPECT_TRUE(kit.Confirm(u"Aufgeben?", true));
  EXPECT_EQ(kit.PendingKeyHits(kit::key::left), 1);
  EXPECT_EQ(kit.PendingKeyHits(kit::key::enter), 0);
  EXPECT_EQ(kit.NextCharTyped(), 'q');
  EXPECT_EQ(kit.NextCharTyped(), 0);
  EXPECT_EQ(kit.PendingMouseHits(1), 1);
  EXPECT_EQ(kit.MousePosX(), 310);
  EXPECT_EQ(kit.MousePosY(), 210);
  EXPECT_TRUE(kit.TakeCloseRequest());
}

using SdlDialogs = WindowTest;

TEST_F(SdlDialogs, WithoutADisplayTheTextGoesToStandardErrorAndConfirmCancels) {
  testing::internal::CaptureStderr();
  kit.Notify(u"Richtig!", false);
  EXPECT_FALSE(kit.Confirm(u"Wirklich beenden?", true));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("Richtig!"), std::string::npos) << told;
  EXPECT_NE(told.find("Wirklich beenden?"), std::string::npos) << told;
}

}  // namespace
}  // namespace sdltest
