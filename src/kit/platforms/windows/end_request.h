// A request to end the program that comes through the window system (the
// end of the user's session) rather than a console: noted like one.
#pragma once

#include <windows.h>

namespace kit {

void NoteEndRequest();

// The console control handler InstallEndSignals registers, for a test to
// call as the system would.
BOOL WINAPI OnConsoleControl(DWORD event);

}  // namespace kit
