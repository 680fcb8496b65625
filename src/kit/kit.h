// The whole contract between the game and the platform it runs on.
//
// The game logic sees nothing but this header (and the plain helpers in
// text.h). Two back ends fulfil it: the SDL2 one players run, and the
// scripted fake that every logic test runs on. Everything is called from the
// one game thread.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kit {

// The game's strings: 16-bit character codes, compared code by code.
using Text = std::u16string;
// A text the callee reads and does not keep.
using TextView = std::u16string_view;

// A text that never changes once made, shared rather than copied. A kit
// that keeps one (to draw it, or its measured width) knows it unchanged by
// its identity alone, however long it is.
class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(Text text) : text_(std::make_shared<const Text>(std::move(text))) {}
  explicit SharedText(TextView text) : SharedText(Text(text)) {}
  explicit SharedText(const char16_t* text) : SharedText(TextView(text)) {}

  TextView View() const { return text_ ? TextView(*text_) : TextView(); }
  operator TextView() const { return View(); }
  std::size_t size() const { return View().size(); }
  bool empty() const { return View().empty(); }
  // The same text: the one shared, or equal code for code.
  bool SameAs(const SharedText& other) const { return text_ == other.text_ || View() == other.View(); }
  bool Identical(const SharedText& other) const { return text_ == other.text_; }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.SameAs(b); }
  friend bool operator==(const SharedText& a, TextView b) { return a.View() == b; }

 private:
  std::shared_ptr<const Text> text_;
};

// Windows virtual-key codes, the numbering PendingKeyHits speaks.
namespace key {
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int clear = 12;  // the keypad's 5 with NumLock off
inline constexpr int enter = 13;
inline constexpr int shift = 16;
inline constexpr int control = 17;
inline constexpr int alt = 18;
inline constexpr int pause = 19;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int pageUp = 33;
inline constexpr int pageDown = 34;
inline constexpr int end = 35;
inline constexpr int home = 36;
inline constexpr int left = 37;
inline constexpr int up = 38;
inline constexpr int right = 39;
inline constexpr int down = 40;
inline constexpr int insert = 45;
inline constexpr int del = 46;
// The keypad's digits (with NumLock on) follow on: keypad0 + n.
inline constexpr int keypad0 = 96;
inline constexpr int keypadDecimal = 110;
// F1 to F12 follow on: f1 + n.
inline constexpr int f1 = 112;
// Digits are '0'..'9' (48-57), letters 'A'..'Z' (65-90).
}  // namespace key

inline constexpr int leftMouseButton = 1;

// SetBlend's modes: alpha blends by alpha; every other mode draws solid.
namespace blend {
inline constexpr int solid = 0;
inline constexpr int alpha = 3;
}  // namespace blend

// LoadTrueTypeFont's style bits.
namespace fontStyle {
// Glyphs drawn scaled are filtered.
inline constexpr int smooth = 4;
}  // namespace fontStyle

// PathKind's answers.
namespace pathKind {
inline constexpr int none = 0;
inline constexpr int file = 1;
inline constexpr int directory = 2;
}  // namespace pathKind

struct Scale {
  float x = 1.0f;
  float y = 1.0f;
  bool operator==(const Scale&) const = default;
};

// A loaded TrueType font; 0 is "no font", which selects the built-in font.
using Font = int;
inline constexpr Font noFont = 0;

class Timer {
 public:
  virtual ~Timer() = default;
  // Blocks until a tick has come since the previous Wait, handling window
  // events meanwhile. Ticks missed by a long frame are not made up.
  virtual void Wait() = 0;
  // The game's loop: frame at once and then once a tick, until the program
  // ends through the kit. Where the system calls the program once a frame
  // (a browser tab), the system's timer calls it, and Run leaves this
  // thread to the system; objects on the caller's stack stay.
  [[noreturn]] virtual void Run(std::function<void()> frame) {
    for (;;) {
      frame();
      Wait();
    }
  }
};

// A byte stream on a file. A read past the end and a failed write are kit
// errors (see Kit::Fail): they do not return. Their text names the file and
// the reason: `Error reading from stream ("H.score": Permission denied)`.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual int32_t ReadInt() = 0;               // 4 bytes, little-endian, signed
  virtual Text ReadString(int32_t count) = 0;  // one byte per character
  // The bytes a read can still take: 0 at the end, and on a stream that
  // cannot be read at all. For a reader that must not end the program.
  virtual int64_t BytesLeft() = 0;
  virtual void WriteInt(int32_t value) = 0;
  virtual void WriteString(TextView text) = 0;  // low 8 bits of each code
  // For a stream from CreateForWrite this is when the file takes its new
  // content: all of it or, on failure, none of it.
  virtual void Close() = 0;
  // After a Close of a stream from CreateForWrite: false where the content
  // went only to a stand-in that a later save may replace (a browser tab
  // that could not have the site's turn to save). What it added is to be
  // written again by a later save.
  virtual bool KeptForGood() { return true; }
};

class Kit {
 public:
  virtual ~Kit() = default;

  // --- Window and frame ---------------------------------------------------
  // The caption of the window and of every message box; set before opening.
  virtual void SetWindowTitle(TextView title) = 0;
  // depth 0: a centred, fixed-size window whose client area is exactly
  // width x height.
  virtual void OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags) = 0;
  // Ticks every trunc(1000 / rate) ms.
  virtual std::unique_ptr<Timer> CreateTimer(int rate) = 0;
  virtual void Cls() = 0;
  // 0: present at once, without waiting for the vertical retrace.
  virtual void Flip(int sync) = 0;

  // --- Drawing state --------------------------------------------------------
  // Colours are 0-255 per channel, clamped.
  virtual void SetClsColor(int r, int g, int b) = 0;
  virtual void SetColor(int r, int g, int b) = 0;
  virtual void SetBlend(int mode) = 0;  // blend::alpha or solid
  virtual void SetLineWidth(float width) = 0;
  virtual void SetDrawScale(float sx, float sy) = 0;
  virtual Scale GetDrawScale() = 0;
  virtual void SetDrawRotation(float degrees) = 0;
  virtual float GetDrawRotation() = 0;

  // --- Drawing and text -----------------------------------------------------
  // A line of the current width centred on the segment; drawLastPixel also
  // sets the end pixel. Scale and rotation act about (x1, y1).
  virtual void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) = 0;
  // If the size cannot be set, each smaller size is tried. With
  // fontStyle::smooth, glyphs drawn scaled are filtered. noFont when the
  // file cannot be loaded.
  virtual Font LoadTrueTypeFont(TextView path, int pixelSize, int style) = 0;
  // noFont selects the built-in font, 8 x 16 cells: 32-127 (127 blank),
  // Latin-1's 160-255 and the game's U+01A9, U+03B6, U+03F5 and U+221E.
  virtual void UseFont(Font font) = 0;
  // (x, y) is the top-left corner of the line box; the text is scaled and
  // rotated about it. A character without a glyph draws nothing and does not
  // move the pen.
  virtual void DrawTextAt(TextView text, float x, float y) = 0;
  // The same for a text drawn again and again, such as a name in the score
  // list: an unchanged one costs the same, however long.
  virtual void DrawTextAt(const SharedText& text, float x, float y) { DrawTextAt(text.View(), x, y); }
  // Whole pixels, without the current scale.
  virtual int MeasureTextWidth(TextView text) = 0;
  virtual int MeasureTextWidth(const SharedText& text) { return MeasureTextWidth(text.View()); }
  // The font's line height, whatever the text.
  virtual int MeasureTextHeight(TextView text) = 0;

  // --- Input ----------------------------------------------------------------
  // Each query first handles pending window events.
  // Presses of the key since its last query or clear (auto-repeat does not
  // count), then 0.
  virtual int PendingKeyHits(int virtualKey) = 0;
  // The next typed UTF-16 code unit, 0 when none. Control codes 8, 9, 13, 27
  // and auto-repeats are queued too; the queue holds 256, more are dropped.
  virtual int NextCharTyped() = 0;
  virtual void ClearKeyInput() = 0;
  virtual void ClearMouseInput() = 0;
  virtual int MousePosX() = 0;
  virtual int MousePosY() = 0;
  virtual int PendingMouseHits(int button) = 0;
  // True once per use of the window's close button (or Alt+F4); the window
  // never closes by itself.
  virtual bool TakeCloseRequest() = 0;

  // --- Clock and chance -----------------------------------------------------
  virtual int32_t ClockMs() = 0;
  // Keeps the low 31 bits; 0 and 2^31 - 1 become 4660.
  virtual void SeedRandom(int32_t seed) = 0;
  // Uniform, both ends included.
  virtual int32_t RandomInRange(int32_t lo, int32_t hi) = 0;

  // --- Dialogs and program end ----------------------------------------------
  // Modal boxes captioned with the window title; the frame loop stands still
  // while one is open, the clock does not. warn selects the warning icon.
  virtual void Notify(TextView text, bool warn) = 0;
  // True only for OK.
  virtual bool Confirm(TextView text, bool warn) = 0;
  virtual void AtProgramEnd(std::function<void()> handler) = 0;
  // Runs the end handlers, last registered first, and ends with status 0.
  [[noreturn]] virtual void TerminateProgram() = 0;
  // A kit error: the message goes to standard error and, where a window can
  // be shown, into a box with the error icon and OK; then the end handlers
  // run and the program ends with status -1.
  [[noreturn]] virtual void Fail(const std::string& message) = 0;

  // --- Files (relative to the working directory) ----------------------------
  // Where a relative name cannot be saved in the working directory, from its
  // first use on it is kept in the player's data folder instead, and said so
  // on standard error; read there once it is there.
  virtual Text EnvVar(TextView name) = 0;
  // pathKind::file for a regular file, directory for a directory, none for
  // anything else or nothing there; links are followed. A name that is there
  // but leads nowhere the system can follow (a loop of links) counts as a
  // file: reading it is then the read error, with the reason.
  virtual int PathKind(TextView path) = 0;
  // An existing file, from its start, not truncated; nullptr if there is
  // none or it is no regular file. One that is there but cannot be read
  // gives a stream whose reads are the read error.
  virtual std::unique_ptr<Stream> OpenForReadWrite(TextView path) = 0;
  // Creates or replaces the file; nullptr if it cannot be created. Another
  // save of the same file waits until this stream is closed.
  virtual std::unique_ptr<Stream> CreateForWrite(TextView path) = 0;
};

// The kit's error texts.
inline constexpr const char* readError = "Error reading from stream";
inline constexpr const char* writeError = "Error writing to stream";
inline constexpr const char* indexError = "List index out of range";
// The reason a stream gives when memory runs out, in the same words on every
// platform.
inline constexpr const char* outOfMemory = "Cannot allocate memory";

// A stream's error with the file as the game named it and the reason:
// `Error reading from stream ("H.score": end of file)`.
inline std::string StreamError(const char* error, const std::string& name, const std::string& reason) {
  return std::string(error) + " (\"" + name + "\": " + reason + ")";
}

// Kit::Fail for callers that rely on it not returning (a virtual call's
// [[noreturn]] is not seen by the compiler).
[[noreturn]] inline void Raise(Kit& kit, const std::string& message) {
  kit.Fail(message);
  std::abort();
}

// A list element by index, with the kit's error for an index out of range.
template <class List>
auto& ValueAtIndex(Kit& kit, List& list, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) Raise(kit, indexError);
  return list[static_cast<std::size_t>(index)];
}

}  // namespace kit
