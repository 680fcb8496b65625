// Which X errors are told one by one. A storm of them, as one per frame to a
// window that is gone, would fill the log at the frame rate for ever: the
// first few are told in full, the rest counted and told as one line per
// interval, as the kernel's rate-limited messages are. A quiet interval
// makes the next ones worth telling in full again.
#pragma once

#include <chrono>

namespace kit::sdl {

class ErrorLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int toldInFull = 5;
  static constexpr Clock::duration interval = std::chrono::seconds(10);

  struct Untold {
    long long count = 0;
    Clock::duration span{};  // from the first of them to the last
  };
  struct Verdict {
    Untold before;  // to be told first, when its count is not 0
    bool inFull = false;
  };

  // An error at now.
  Verdict Note(Clock::time_point now) {
    Verdict verdict;
    if (untold_ > 0 && now - firstUntold_ >= interval) verdict.before = TakeUntold();
    if (now - lastError_ >= interval) told_ = 0;
    lastError_ = now;
    if (told_ < toldInFull) {
      ++told_;
      verdict.inFull = true;
    } else if (untold_++ == 0) {
      firstUntold_ = now;
    }
    return verdict;
  }

  // What is counted and not told yet, forgotten here.
  Untold TakeUntold() {
    const Untold untold{untold_, untold_ > 0 ? lastError_ - firstUntold_ : Clock::duration{}};
    untold_ = 0;
    return untold;
  }

 private:
  int told_ = 0;
  long long untold_ = 0;
  Clock::time_point firstUntold_, lastError_;
};

}  // namespace kit::sdl
