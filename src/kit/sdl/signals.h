// The signals a desktop sends to end a program: SIGTERM (logout), SIGHUP
// (a closed terminal), SIGINT (Ctrl+C). Their handler only takes note; the
// game thread ends the program in order where it waits or polls.
#pragma once

namespace kit::sdl {

// A signal ignored on entry stays ignored (under nohup, SIGHUP; in a
// shell's background job, SIGINT). SIGPIPE is ignored, so that a broken pipe makes
// the write fail instead of killing the program before the end handlers run
// (KitBase does the same for SIGXFSZ).
void InstallEndSignals();

// Whether one of the three has come.
bool EndSignalReceived();

}  // namespace kit::sdl
