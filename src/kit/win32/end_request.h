// A request to end the program that comes through the window system (the
// end of the user's session) rather than a console: noted like one.
#pragma once

namespace kit {

void NoteEndRequest();

}  // namespace kit
