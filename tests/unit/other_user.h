// For tests of permissions: root passes every mode bit, so what a player
// meets in a folder or file that is not theirs is run in a child process as
// nobody.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace fake {

// Runs body in a forked child: as nobody (uid and gid 65534) when we are
// root, else as ourselves, whom the mode bits bind already. Gives what body
// returned, or nothing when the child could not drop root (a child that
// dies otherwise gives a text no test expects); the child shares nothing
// with the test but the files.
inline std::optional<std::string> AsOtherUser(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const std::string result = body();
    for (std::size_t done = 0; done < result.size();) {
      const ssize_t n = write(channel[1], result.data() + done, result.size() - done);
      if (n <= 0) _exit(4);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
  return result;
}

}  // namespace fake
