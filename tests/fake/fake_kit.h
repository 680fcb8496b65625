// A complete second back end for tests: input scripted frame by frame, a
// clock the test sets, scripted answers to message boxes, drawing recorded as
// calls, and program end observed instead of performed.
#pragma once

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

struct DrawCall {
  enum class Kind { line, text } kind;
  Text text;  // text calls only
  float x = 0, y = 0, x2 = 0, y2 = 0;
  bool drawLastPixel = false;
  int r = 0, g = 0, b = 0;
  kit::Scale scale;
  float rotation = 0;
  float lineWidth = 1;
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
  // Paths LoadTrueTypeFont accepts; all others give no font.
  std::vector<Text> loadableFonts;
  int32_t now = 0;  // the millisecond clock; each Wait adds the timer period

  // --- What the test observes -----------------------------------------------
  std::vector<DrawCall> frame;  // since the last Cls
  int framesPresented = 0;
  std::vector<Dialog> dialogs;
  std::vector<std::string> errors;  // what went to standard error
  Text windowTitle;
  int windowWidth = 0, windowHeight = 0;
  std::vector<Text> fontRequests;
  kit::Font currentFont = kit::noFont;
  int colorR = 255, colorG = 255, colorB = 255;
  int clsR = 0, clsG = 0, clsB = 0;
  int blend = 0;
  float lineWidth = 1;
  std::size_t TypedQueueSize() const { return typed_.size(); }
  std::filesystem::path FileRoot() const { return root_; }
  // Texts drawn in the current frame, in order.
  std::vector<Text> TextsDrawn() const;
  // The first text call with this text, if any.
  std::optional<DrawCall> FindText(const Text& text) const;

  // --- The kit ----------------------------------------------------------------
  void SetWindowTitle(TextView title) override { windowTitle = title; }
  void OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags) override;
  std::unique_ptr<kit::Timer> CreateTimer(int rate) override;
  void Cls() override { frame.clear(); }
  void Flip(int) override { ++framesPresented; }
  void SetClsColor(int r, int g, int b) override;
  void SetColor(int r, int g, int b) override;
  void SetBlend(int mode) override { blend = mode; }
  void SetLineWidth(float width) override { lineWidth = width; }
  void SetDrawScale(float sx, float sy) override { scale_ = {sx, sy}; }
  kit::Scale GetDrawScale() override { return scale_; }
  void SetDrawRotation(float degrees) override { rotation_ = degrees; }
  float GetDrawRotation() override { return rotation_; }
  void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) override;
  kit::Font LoadTrueTypeFont(TextView path, int pixelSize, int style) override;
  void UseFont(kit::Font font) override { currentFont = font; }
  void DrawTextAt(kit::TextView text, float x, float y) override;
  // The built-in font's metrics: 8 per character 32-127, height 16.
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

 protected:
  void Present(const kit::Record&, int) override {}
  [[noreturn]] void EndProcess(int status) override;
  void ReportError(const std::string& message) override { errors.push_back(message); }
  void ShowFatalError(const std::string& message) override;

 private:
  explicit FakeKit(const std::filesystem::path& root);
  DrawCall Call(DrawCall::Kind kind) const;

  std::filesystem::path root_;
  std::deque<int> typed_;
  std::map<int, int> keyHits_;
  int mouseHits_ = 0;
  int mouseX_ = 0, mouseY_ = 0;
  bool closeRequested_ = false;
  kit::Scale scale_;
  float rotation_ = 0;
};

// Whole files as bytes, for tests that compare what the kit wrote.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fake
