// Preloaded (LD_PRELOAD) into a save, this stands in for the C library's
// fsync and fdatasync: with SEVENDOWN_FSYNC_ERROR set to EIO or ENOSPC each
// fails with that error, as a disk that lost the write reports it, or a
// file system that finds no room only when the data goes to disk (NFS, a
// thin volume); unset, they are the C library's. The save must then report
// the write error and leave the old file: removing the flush, or moving it
// after the rename, would let it replace the file with one never on disk.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// 0: no failure asked for.
int FailureAsked() {
  const char* name = std::getenv("SEVENDOWN_FSYNC_ERROR");
  if (!name) return 0;
  if (std::strcmp(name, "EIO") == 0) return EIO;
  if (std::strcmp(name, "ENOSPC") == 0) return ENOSPC;
  return 0;
}

template <typename Call>
Call Next(const char* name) {
  return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  if (const int error = FailureAsked()) {
    errno = error;
    return -1;
  }
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  if (const int error = FailureAsked()) {
    errno = error;
    return -1;
  }
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(fd);
}

}  // extern "C"
