// A kit other than the real program's leaves the process as it found it:
// the signals are the real program's kit's to set (tests/sdl pins those).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "fake/fake_kit.h"

namespace {

TEST(KitProcess, AFakeKitLeavesEverySignalAsItWas) {
  for (const int signal : {SIGXFSZ, SIGPIPE, SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    struct sigaction kept {};
    ASSERT_EQ(sigaction(signal, nullptr, &kept), 0);
    // From the default, so that a kit made by an earlier test in this
    // process cannot hide what this one does.
    struct sigaction fresh {};
    fresh.sa_handler = SIG_DFL;
    sigemptyset(&fresh.sa_mask);
    ASSERT_EQ(sigaction(signal, &fresh, nullptr), 0);
    { fake::FakeKit kit; }
    struct sigaction after {};
    sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    sigaction(signal, &kept, nullptr);
  }
}

}  // namespace
