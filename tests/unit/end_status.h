// For tests of what ends the program.
#pragma once

#include <gtest/gtest.h>

#include "fake/fake_kit.h"

namespace fake {

// Runs what should end the program and gives the status it ended with; a
// failure of the test when it did not end.
template <class F>
int EndStatus(F&& run) {
  try {
    run();
  } catch (const ProgramEnded& end) {
    return end.status;
  }
  ADD_FAILURE() << "the program did not end";
  return 1;
}

}  // namespace fake
