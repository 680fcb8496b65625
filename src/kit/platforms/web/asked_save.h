// Between the page's process and its files: a save the page asked for (the
// tab hidden) may stand in for a while where another tab has the turn.
#pragma once

namespace kit::web {

// Whether the save starting now is the one TakeSaveRequest handed out; taking
// it clears it.
bool TakeAskedSave();
// That save went only to the page's stand-in: TakeSaveStoodIn says so next.
void NoteSaveStoodIn();

}  // namespace kit::web
