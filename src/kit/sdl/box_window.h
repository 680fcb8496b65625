// A message box where its host puts it (a window owned by the game's, a
// place over the game's frame): the icon, the message in the game's font,
// black on white, and buttons drawn like the game's own, as a frame the
// game's presenter draws.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/sdl/icons.h"
#include "kit/sdl/presenter.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

// In the box's client pixels. A button's outline covers x..x+w and y..y+h,
// both edges included, as the game draws its buttons.
struct BoxLayout {
  int width = 0;
  int height = 0;
  SDL_Rect icon{};
  SDL_Point text{};  // top-left corner of the first line's box
  std::vector<SDL_Rect> buttons;
};

inline constexpr int boxMargin = 20;
inline constexpr int boxIconSize = 32;

// From the pixel widths of the message's lines and of the buttons' labels.
BoxLayout LayOutBox(const std::vector<int>& lineWidths, int lineHeight, const std::vector<int>& labelWidths);

// The message cut at its line breaks; an empty text is one empty line.
std::vector<std::u16string> SplitLines(std::u16string_view text);

enum class BoxAnswer {
  ok,
  cancel,
  interrupted,  // the program is ending; nobody answered
};

class BoxWindow {
 public:
  // Centred over the owner (on the desktop without one), shown, with the
  // input focus. nullptr where no window can be opened; SDL_GetError says
  // why. Laid out in font's pixels and drawn at scale times them: its
  // text from images (font's glyphs at scale times its size; none: font's
  // own, stretched), its lines and icon as sharp.
  static std::unique_ptr<BoxWindow> Open(SDL_Window* owner, const std::string& caption, std::u16string_view text,
                                         Icon icon, bool withCancel, std::unique_ptr<GlyphFont> font, int scale = 1,
                                         std::unique_ptr<GlyphFont> images = nullptr);
  ~BoxWindow() = default;
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  SDL_Window* Window() const { return host_->Window(); }
  Uint32 Id() const { return SDL_GetWindowID(Window()); }
  // In the game's pixels; the window is Scale() times its size.
  const BoxLayout& Layout() const { return layout_; }
  int Scale() const { return scale_; }
  const std::vector<std::u16string>& Lines() const { return lines_; }
  // The button Enter answers, 0 (OK) first. Tab, the arrow keys and a
  // press on a button move it; the pointer does not.
  int Focus() const { return focus_; }
  // The button under the pointer, -1 when none.
  int Hovered() const { return hovered_; }

  // One event meant for the box; the answer once it is answered. Keys and
  // clicks answer on release, so nothing of the answer is still held down
  // when the game has the focus again.
  std::optional<BoxAnswer> Handle(const SDL_Event& event);
  // Laid out as before and drawn from now on at scale, with font and
  // images as Open takes them: the same text, buttons and focus, the
  // window that many times the layout's size. A button half pressed is
  // forgotten. At the old scale, with those fonts, where the window cannot
  // take the new one.
  void Rescale(int scale, std::unique_ptr<GlyphFont> font, std::unique_ptr<GlyphFont> images);
  // Draws and presents the box if it changed or was exposed.
  void Present();
  // What was presented last, 0xRRGGBB per device pixel, row by row.
  std::vector<std::uint32_t> ReadPixels();

 private:
  BoxWindow(Icon icon, bool withCancel, std::unique_ptr<GlyphFont> font, int scale, std::unique_ptr<GlyphFont> images);
  // What draws on the host's pixels at the scale, the icon made at it; false
  // where nothing can.
  bool MakePresenter();
  // The box as the game's frames are recorded, in the game's pixels.
  Record Frame();
  // At a point of the window's, in device pixels.
  int ButtonAt(int x, int y) const;
  void MoveFocus(int step);

  Icon iconKind_;
  // Gone in the opposite order: the glyphs' textures before the canvas
  // that made them, the canvas before the host's pixels.
  std::unique_ptr<BoxHost> host_;
  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<GlyphFont> font_;
  std::unique_ptr<GlyphFont> images_;
  int scale_ = 1;
  std::vector<std::u16string> lines_;
  std::vector<std::u16string> labels_;
  BoxLayout layout_;
  std::vector<std::uint32_t> icon_;  // at the scale drawn at
  int focus_ = 0;
  int hovered_ = -1;
  SDL_Keycode heldKey_ = SDLK_UNKNOWN;  // pressed in the box, answers on release
  int pressedButton_ = -1;
  // What the host was given to show a screen reader.
  std::vector<ShownText> shownTexts_;
  int shownFocus_ = -1;
  bool textsShown_ = false;
};

}  // namespace kit::sdl
