// Which X errors are told one by one and which are only counted, over runs
// of errors at given moments.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/platforms/linux/error_log.h"

namespace {

using kit::sdl::ErrorLog;
using std::chrono::milliseconds;

// The log's lines for errors at these moments (ms), and at the end: "told"
// for one in full, "N in Sms" for a count of untold ones over their span.
std::vector<std::string> Lines(const std::vector<long long>& moments) {
  ErrorLog log;
  const auto start = ErrorLog::Clock::time_point() + std::chrono::hours(1);
  std::vector<std::string> lines;
  const auto tell = [&](const ErrorLog::Untold& untold) {
    if (untold.count > 0)
      lines.push_back(std::to_string(untold.count) + " in " +
                      std::to_string(std::chrono::duration_cast<milliseconds>(untold.span).count()) + "ms");
  };
  for (long long ms : moments) {
    const ErrorLog::Verdict verdict = log.Note(start + milliseconds(ms));
    tell(verdict.before);
    if (verdict.inFull) lines.push_back("told");
  }
  tell(log.TakeUntold());
  return lines;
}

std::vector<long long> Every(long long stepMs, long long fromMs, long long toMs) {
  std::vector<long long> moments;
  for (long long ms = fromMs; ms < toMs; ms += stepMs) moments.push_back(ms);
  return moments;
}

template <typename T>
std::vector<T> Then(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* what;
  std::vector<long long> moments;
  std::vector<std::string> lines;
};

TEST(XErrorLog, TellsTheFirstFewAndCountsTheRestOncePerInterval) {
  const std::vector<std::string> five(5, "told");
  const Case cases[] = {
      {"a few, all told", {0, 10, 20}, {"told", "told", "told"}},
      {"exactly as many as are told in full", {0, 1, 2, 3, 4}, five},
      // One a frame for 25 s: the 5 first at 0-64 ms, then 80 ms to 10 s and
      // on, each count told by the first error past its ten seconds.
      {"a storm of one a frame", Every(16, 0, 25000),
       Then<std::string>(five, {"625 in 9984ms", "625 in 9984ms", "308 in 4912ms"})},
      // Seldom errors are each worth a line, however many come in all.
      {"one every eleven seconds", Every(11000, 0, 77000), std::vector<std::string>(7, "told")},
      // The count of a burst comes with the next error, after a quiet
      // interval, which is told in full again.
      {"a burst, quiet, an error",
       Then(Every(1, 0, 8), {30000LL}),
       {"told", "told", "told", "told", "told", "3 in 2ms", "told"}},
      // Less than an interval apart: the storm goes on, counted.
      {"a burst, a short pause, more", Then(Every(1, 0, 8), {9000LL, 9500LL}),
       Then<std::string>(five, {"5 in 9495ms"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.moments), c.lines) << c.what;
}

}  // namespace
