// A loop that only sleeps 16 ms at a time, as the game's frame wait does when
// nothing comes: what waking sixty times a second costs on this kernel, the
// floor scripts/bench.sh holds the game's CPU against, run beside it.
#include <poll.h>
#include <time.h>

int main() {
  const timespec frame{0, 16000000};
  for (;;) ppoll(nullptr, 0, &frame, nullptr);
}
