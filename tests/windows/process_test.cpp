// The console's requests to end the game on Windows. For a closed console,
// logoff and shutdown the system ends the process as soon as the handler
// returns, so the handler must not return before the game has ended in
// order; each case plays the system's part in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kit/platform.h"
#include "kit/platforms/windows/end_request.h"

namespace {

bool EndsTheProcess(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// The system calls the handler on a thread of its own; the game thread sees
// the request, saves (a short while) and exits.
[[noreturn]] void DeliverAndEnd(DWORD event) {
  static std::atomic<bool> returned{false};
  std::thread([event] {
    const BOOL handled = kit::OnConsoleControl(event);
    returned = true;
    if (handled && EndsTheProcess(event)) {
      std::fputs("ended by the system before the game\n", stderr);
      std::fflush(stderr);
      ExitProcess(3);
    }
  }).detach();
  for (int waited = 0; waited < 5000 && !kit::EndSignalReceived(); ++waited) Sleep(1);
  if (!kit::EndSignalReceived()) {
    std::fputs("the request was not noted\n", stderr);
    std::_Exit(4);
  }
  if (EndsTheProcess(event)) {
    Sleep(200);  // the game saving its scores, with the handler held meanwhile
  } else {
    // A handler that lets the game go on returns at once; on a busy machine
    // its thread may take a while to get there.
    for (int waited = 0; waited < 5000 && !returned; ++waited) Sleep(1);
  }
  std::fprintf(stderr, "the game ended in order, the handler %s\n", returned ? "returned" : "still waiting");
  std::fflush(stderr);
  std::exit(0);
}

TEST(ConsoleControl, EachRequestLetsTheGameEndInOrder) {
  struct Case {
    DWORD event;
    const char* seen;
  };
  const Case cases[] = {
      {CTRL_C_EVENT, "handler returned"},
      {CTRL_BREAK_EVENT, "handler returned"},
      {CTRL_CLOSE_EVENT, "handler still waiting"},
      {CTRL_LOGOFF_EVENT, "handler still waiting"},
      {CTRL_SHUTDOWN_EVENT, "handler still waiting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EXIT(DeliverAndEnd(c.event), testing::ExitedWithCode(0), c.seen);
  }
}

}  // namespace
