#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "kit/sdl/sdl_kit.h"
#include "shell/main_loop.h"

namespace {

// A standard descriptor left closed by whoever started us would go to the
// next file opened, the X connection among them, and error text with it.
void FillClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, so this one.
    if (open("/dev/null", O_RDWR) == -1) return;
  }
}

}  // namespace

int main() {
  FillClosedStandardDescriptors();
  kit::sdl::SdlKit kit;
  game::RunGame(kit);
}
