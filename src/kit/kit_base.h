// The part of the kit that is the same on every back end: chance, program
// end with its handlers, kit errors, environment and files.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kit {

class KitBase : public Kit {
 public:
  // Relative file names resolve against fileRoot; empty means the working
  // directory.
  explicit KitBase(std::filesystem::path fileRoot = {});

  void SeedRandom(int32_t seed) override;
  int32_t RandomInRange(int32_t lo, int32_t hi) override;

  void AtProgramEnd(std::function<void()> handler) override;
  [[noreturn]] void TerminateProgram() override;
  [[noreturn]] void Fail(const std::string& message) override;

  Text EnvVar(const Text& name) override;
  int PathKind(const Text& path) override;
  std::unique_ptr<Stream> OpenForReadWrite(const Text& path) override;
  std::unique_ptr<Stream> CreateForWrite(const Text& path) override;

  std::filesystem::path ResolvePath(const Text& path) const;

 protected:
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

 private:
  void RunEndHandlers();

  std::filesystem::path fileRoot_;
  std::vector<std::function<void()>> endHandlers_;
  std::minstd_rand random_;
  std::chrono::milliseconds lockWait_{10000};
};

}  // namespace kit
