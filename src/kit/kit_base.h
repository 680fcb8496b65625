// The part of the kit that is the same on every back end: the drawing state
// and the frame's record, chance, program end with its handlers, kit errors,
// environment and files. A back end adds the window, fonts, input, time,
// boxes, and presents the record.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/record.h"

namespace kit {

class KitBase : public Kit {
 public:
  // Relative file names resolve against fileRoot; empty means the working
  // directory.
  explicit KitBase(std::filesystem::path fileRoot = {});

  // Drawing appends to the frame's record; Flip hands it to Present.
  void Cls() override;
  void Flip(int sync) override;
  void SetClsColor(int r, int g, int b) override { state_.paper = ClampedRgb(r, g, b); }
  void SetColor(int r, int g, int b) override { state_.ink = ClampedRgb(r, g, b); }
  void SetBlend(int mode) override { state_.alphaBlend = mode == blend::alpha; }
  void SetLineWidth(float width) override { state_.lineWidth = width; }
  void SetDrawScale(float sx, float sy) override { state_.scale = {sx, sy}; }
  Scale GetDrawScale() override { return state_.scale; }
  void SetDrawRotation(float degrees) override { state_.rotation = degrees; }
  float GetDrawRotation() override { return state_.rotation; }
  void UseFont(Font font) override { state_.font = font; }
  void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) override;
  void DrawTextAt(TextView text, float x, float y) override;
  void DrawTextAt(const SharedText& text, float x, float y) override;

  const DrawState& State() const { return state_; }
  // The frame being drawn; once presented, that frame until the next
  // drawing starts a new one.
  const Record& Frame() const { return *current_; }

  void SeedRandom(int32_t seed) override;
  int32_t RandomInRange(int32_t lo, int32_t hi) override;

  void AtProgramEnd(std::function<void()> handler) override;
  [[noreturn]] void TerminateProgram() override;
  [[noreturn]] void Fail(const std::string& message) override;

  Text EnvVar(TextView name) override;
  int PathKind(TextView path) override;
  std::unique_ptr<Stream> OpenForReadWrite(TextView path) override;
  std::unique_ptr<Stream> CreateForWrite(TextView path) override;

  std::filesystem::path ResolvePath(TextView path) const;

 protected:
  // Where a file goes that cannot be written where the game was started:
  // the platform's folder for the player's files (a test's own in the fake).
  virtual std::optional<std::filesystem::path> DataFolder(std::string& why);
  // Shows the frame. A frame that starts with a clear covers the last one
  // whole; one that does not draws over what is on screen.
  virtual void Present(const Record& frame, int sync) = 0;
  // Ends the process with this status (the fake ends only the scripted run).
  [[noreturn]] virtual void EndProcess(int status) = 0;
  // Where kit errors and file problems are told; standard error.
  virtual void ReportError(const std::string& message);
  // How long a save waits for another save of the same folder.
  void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
  // A kit error where a player sees it (in a box, where a back end can show
  // one), after its line on standard error and before the end handlers run.
  // Returns once it has been seen, or at once.
  virtual void ShowFatalError(const std::string& /*message*/) {}
  // The end handlers run now as at the end (the scores saved), and stay for
  // the end: for a platform that may drop the program without ending it.
  void RunEndHandlersAndKeep();

 private:
  // A relative file name's place for the run, decided at its first use (at
  // start-up): where it was started or, where no save could be written
  // there, in the data folder. That one, once it has the file, is read too.
  // Where the place chosen cannot be written by the time of a save, the
  // other takes it, and the table is merged with what it was read from.
  struct Place {
    std::filesystem::path here;
    std::optional<std::filesystem::path> kept;
    std::optional<std::filesystem::path> readBeforeMove;
  };
  Place& PlaceOf(TextView path);
  std::filesystem::path ReadingPath(TextView path);
  std::filesystem::path WritingPath(TextView path);
  // Nowhere to keep the scores: the player hears it in a box at start.
  void CannotKeep(const std::string& why);

  void RunEndHandlers();
  // The record to draw into: after a present, a new one.
  Record& Drawing();
  draw::TextLine Placement(float x, float y) const;

  DrawState state_;
  // The frame being drawn and the one before, swapped: both keep their room.
  Record records_[2];
  Record* current_ = &records_[0];
  Record* previous_ = &records_[1];
  bool presented_ = false;

  std::filesystem::path fileRoot_;
  std::map<Text, Place> places_;
  std::vector<std::function<void()>> endHandlers_;
  std::minstd_rand random_;
  std::chrono::milliseconds lockWait_{10000};
};

}  // namespace kit
