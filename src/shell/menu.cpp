#include "shell/menu.h"

namespace game {

void MenuScreen(Game&) {}

}  // namespace game
