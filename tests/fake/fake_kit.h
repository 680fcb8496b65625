// A complete second back end for tests: input scripted frame by frame, a
// clock the test sets, scripted answers to message boxes, and program end
// observed instead of performed. What is drawn is KitBase's record of the
// frame, the very record the SDL back end presents.
#pragma once

#include <gtest/gtest-printers.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/kit_base.h"

namespace fake {

using kit::Text;
using kit::TextView;

// Thrown where the real kit would end the process.
struct ProgramEnded {
  int status;
};

// A text of the frame with where and how it was drawn; the text a copy, so
// it outlives the frame.
struct TextDrawn : kit::draw::TextLine {
  Text text;
};

struct Dialog {
  // fatal: a kit error's box, shown before the end handlers run.
  enum class Kind { notify, confirm, fatal } kind;
  Text text;
  bool warn = false;
  bool answer = true;  // what a Confirm returned; true for the others
};

class FakeKit : public kit::KitBase {
 public:
  // Files live in a fresh temporary directory, removed with the kit.
  FakeKit();
  ~FakeKit() override;

  // --- What the test scripts ------------------------------------------------
  void Type(const Text& characters);  // each code into the typed queue
  void Press(int virtualKey, int times = 1);
  void MoveMouse(int x, int y);
  void Click(int times = 1);
  void RequestClose();
  // Answers for the coming Confirm boxes, in order; Cancel once they run out.
  std::deque<bool> confirmAnswers;
  // Called while a box is open, before it is answered (to play with the
  // clock or the input while the game stands still).
  std::function<void(const Dialog&)> onDialog;
  std::map<Text, Text> environment;
  // Saves that go only to a stand-in, as a browser tab's while another tab
  // has the turn: the file stays as it was.
  bool savesStandIn = false;
  // Paths LoadTrueTypeFont accepts; all others give no font.
  std::vector<Text> loadableFonts;
  int32_t now = 0;  // the millisecond clock; each Wait adds the timer period
  // The folder for the player's files where the file root cannot be
  // written; none unless a test gives one.
  std::optional<std::filesystem::path> dataFolder;

  // --- What the test observes -----------------------------------------------
  int framesPresented = 0;
  std::vector<Dialog> dialogs;
  std::vector<std::string> errors;  // what went to standard error
  Text windowTitle;
  int windowWidth = 0, windowHeight = 0;
  std::vector<Text> fontRequests;
  std::size_t TypedQueueSize() const { return typed_.size(); }
  std::filesystem::path FileRoot() const { return root_; }
  // Of the frame (KitBase::Frame), in the order drawn.
  std::vector<Text> TextsDrawn() const;
  std::vector<TextDrawn> TextLines() const;
  std::vector<kit::draw::Line> LinesDrawn() const;
  // The first text drawn with this text, if any.
  std::optional<TextDrawn> FindText(TextView text) const;

  // --- The kit ----------------------------------------------------------------
  void SetWindowTitle(TextView title) override { windowTitle = title; }
  void OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags) override;
  std::unique_ptr<kit::Timer> CreateTimer(int rate) override;
  kit::Font LoadTrueTypeFont(TextView path, int pixelSize, int style) override;
  // The built-in font's metrics: 8 per character 32-127, height 16. Widths
  // saturate at the largest int, as the real kit's do.
  using KitBase::MeasureTextWidth;
  // The save a browser tab asks for when it is hidden.
  using KitBase::RunEndHandlersAndKeep;
  int MeasureTextWidth(kit::TextView text) override;
  int MeasureTextHeight(kit::TextView) override { return 16; }
  int PendingKeyHits(int virtualKey) override;
  int NextCharTyped() override;
  void ClearKeyInput() override;
  void ClearMouseInput() override { mouseHits_ = 0; }
  int MousePosX() override { return mouseX_; }
  int MousePosY() override { return mouseY_; }
  int PendingMouseHits(int button) override;
  bool TakeCloseRequest() override;
  int32_t ClockMs() override { return now; }
  void Notify(TextView text, bool warn) override;
  bool Confirm(TextView text, bool warn) override;
  Text EnvVar(TextView name) override;
  std::unique_ptr<kit::Stream> CreateForWrite(TextView path) override;

 protected:
  void Present(const kit::Record&, int) override { ++framesPresented; }
  [[noreturn]] void EndProcess(int status) override;
  void ReportError(const std::string& message) override { errors.push_back(message); }
  void ShowFatalError(const std::string& message) override;
  std::optional<std::filesystem::path> DataFolder(std::string& why) override;

 private:
  explicit FakeKit(const std::filesystem::path& root);

  std::filesystem::path root_;
  std::deque<int> typed_;
  std::map<int, int> keyHits_;
  int mouseHits_ = 0;
  int mouseX_ = 0, mouseY_ = 0;
  bool closeRequested_ = false;
};

// Whole files as bytes, for tests that compare what the kit wrote.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fake

// So that failures print texts and colours, not their bytes.
namespace kit {
inline void PrintTo(const SharedText& text, std::ostream* out) { *out << ::testing::PrintToString(Text(text.View())); }
inline void PrintTo(const Rgb& rgb, std::ostream* out) {
  *out << "rgb(" << int{rgb.r} << ", " << int{rgb.g} << ", " << int{rgb.b} << ")";
}
}  // namespace kit
