// Files on POSIX: what is there is looked at before anything opens it, and a
// save is a synced temporary file renamed over the target under a lock on
// its folder.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/platform.h"

namespace kit {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// A file descriptor that closes itself, so that a kit error raised on the
// way (which the fake kit throws) leaks nothing and releases a lock.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Reset(); }
  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  // Closes now; 0 or the errno of close.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 && close(fd) != 0 ? errno : 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

Fd Open(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  int fd;
  do fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return Fd(fd);
}

// 0 or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// The path the kernel reached when it opened fd: through a link, its final
// target. Asking the kernel, not reading the link's text, keeps whatever
// protection it applied on the way (links in shared sticky folders).
std::optional<std::filesystem::path> PathOf(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = readlink(link.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Whether we may pass the sticky bit's rule for others' files, as the
// kernel lets one with CAP_FOWNER.
bool MayOwnAnyFile() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_FOWNER)) != 0;
}

// In a folder with the sticky bit (a shared games folder, /tmp) no name but
// one's own may be renamed over or removed: not a stranger's file in a
// stranger's folder, whatever the mode bits of either say.
bool StickyKeeps(const std::filesystem::path& folder, const struct stat& file) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !(info.st_mode & S_ISVTX)) return false;
  const uid_t me = geteuid();
  return file.st_uid != me && info.st_uid != me && !MayOwnAnyFile();
}

// A link to a name not there yet, followed link by link, so that the name
// is made only by the rename, whole: another copy starting meanwhile finds
// nothing there, not an empty file. The open that found nothing has
// already passed every link the kernel refuses to follow (a stranger's in
// a shared sticky folder).
std::string FollowToNothing(std::filesystem::path path, std::filesystem::path& target) {
  for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      // A name not there yet; a folder not there is the lock's error.
      target = std::move(path);
      return {};
    }
    std::error_code error;
    const std::filesystem::path to = std::filesystem::read_symlink(path, error);
    if (error) return error.message();
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return SystemReason(ELOOP);
}

class PosixSaveFiles final : public SaveFiles {
 public:
  // Finds the file the save replaces: the path as the kernel follows it.
  std::string Resolve(const std::filesystem::path& path, std::filesystem::path& target) override {
    // O_PATH follows links as any open does, needs no permission on the file
    // itself and opens nothing: a FIFO does not block, a device is not
    // touched.
    if (const Fd found = Open(path, O_PATH)) {
      struct stat info {};
      if (fstat(found.Get(), &info) != 0) return SystemReason(errno);
      if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
      if (!S_ISREG(info.st_mode)) return notRegularFile;
      return FollowTo(path, found.Get(), target);
    }
    if (errno != ENOENT) return SystemReason(errno);
    return FollowToNothing(path, target);
  }

  // The lock is on the target's folder: it outlives the rename (a lock on
  // the file would stay on the old one), leaves no lock file behind, and
  // needs only read access, so it holds in a folder we cannot write too.
  Lock TryLock(const std::filesystem::path& target, std::chrono::milliseconds, std::string& reason) override {
    if (!folder_) {
      folder_ =
          Open(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."), O_RDONLY | O_DIRECTORY);
      if (!folder_) {
        const int error = errno;
        reason = SystemReason(error);
        return error == ENOENT || error == ENOTDIR ? Lock::failed : Lock::none;
      }
    }
    int result;
    do result = flock(folder_.Get(), LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) return Lock::held;
    if (errno == EWOULDBLOCK) return Lock::busy;
    reason = SystemReason(errno);  // a file system without flock
    return Lock::none;
  }

  void Unlock() override { folder_.Close(); }

  Found Look(const std::filesystem::path& target, std::string& reason) override {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0) {
      if (errno == ENOENT) return Found::nothing;
      reason = SystemReason(errno);
      return Found::unreachable;
    }
    if (S_ISDIR(old.st_mode)) return Found::folder;
    return S_ISREG(old.st_mode) ? Found::file : Found::other;
  }

  Made CreateTemporary(const std::filesystem::path& target, bool locked, std::string& reason) override {
    mode_t mode;
    if (struct stat old{}; stat(target.c_str(), &old) == 0) {
      if (StickyKeeps(FolderOf(target), old)) {
        reason = SystemReason(EPERM);  // what the rename would say
        return Made::noRoom;
      }
      // Its read and write bits only: a setuid or setgid bit on a file that
      // anyone may have written to must not come along.
      mode = old.st_mode & 0666;
    } else {
      // What a plain creat() would give.
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    int error = 0;
    if (locked) {
      // One name, only ever written under the lock: one found here was left
      // by a save that was killed, and can go.
      temporary_ = target.string() + ".tmp";
      if (unlink(temporary_.c_str()) != 0 && errno != ENOENT) error = errno;
      if (!error && !(file_ = Open(temporary_, O_WRONLY | O_CREAT | O_EXCL, 0600))) error = errno;
    }
    // Without the lock another save may be writing that name; with it, one
    // that may not go (a stranger's under the sticky bit) stays, and a name
    // of our own serves.
    if (!locked || error == EPERM) {
      error = 0;
      temporary_ = target.string() + ".XXXXXX";
      file_ = Fd(mkostemp(temporary_.data(), O_CLOEXEC));
      if (!file_) error = errno;
    }
    if (!file_) {
      temporary_.clear();
      reason = SystemReason(error);
      return error == EACCES || error == EPERM ? Made::noRoom : Made::failed;
    }
    if (fchmod(file_.Get(), mode) != 0) {
      reason = SystemReason(errno);
      return Made::failed;
    }
    return Made::made;
  }

  std::string Write(std::string_view bytes) override {
    const int error = WriteAll(file_.Get(), bytes);
    return error ? SystemReason(error) : std::string();
  }

  std::string Sync() override { return fsync(file_.Get()) == 0 ? std::string() : SystemReason(errno); }

  std::string Replace(const std::filesystem::path& target) override {
    int error = file_.Close();
    if (!error && std::rename(temporary_.c_str(), target.c_str()) != 0) error = errno;
    if (error) return SystemReason(error);
    temporary_.clear();
    // Makes the rename itself survive a power cut.
    if (folder_) fsync(folder_.Get());
    return {};
  }

  void RemoveTemporary() override {
    file_.Close();
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
  }

  bool OpenInPlace(const std::filesystem::path& target) override {
    file_ = Open(target, O_RDWR | O_NONBLOCK);
    struct stat info {};
    return file_ && fstat(file_.Get(), &info) == 0 && S_ISREG(info.st_mode);
  }

  std::string SizeInPlace(long long& size) override {
    struct stat info {};
    if (fstat(file_.Get(), &info) != 0) return SystemReason(errno);
    size = info.st_size;
    return {};
  }

  std::string ReadAt(long long at, std::size_t count, std::string& bytes) override {
    bytes.resize(count);
    for (std::size_t done = 0; done < count;) {
      const ssize_t n = pread(file_.Get(), bytes.data() + done, count - done, static_cast<off_t>(at) + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return SystemReason(errno);
      if (n == 0) return "end of file";
      done += static_cast<std::size_t>(n);
    }
    return {};
  }

  std::string WriteAt(long long at, std::string_view bytes) override {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = pwrite(file_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(at) + done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return SystemReason(n < 0 ? errno : EIO);
      done += static_cast<std::size_t>(n);
    }
    return {};
  }

  std::string CutAt(long long size) override {
    return ftruncate(file_.Get(), static_cast<off_t>(size)) == 0 ? std::string() : SystemReason(errno);
  }

 private:
  static std::string FollowTo(const std::filesystem::path& path, int fd, std::filesystem::path& target) {
    if (auto final = PathOf(fd)) {
      target = std::move(*final);
      return {};
    }
    const int error = errno;
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && !S_ISLNK(link.st_mode)) {
      target = path;  // no /proc, but no link to follow either
      return {};
    }
    return "cannot follow the link: " + SystemReason(error);
  }

  Fd folder_;              // the target's folder, locked once flock took it
  std::string temporary_;  // while there, the file the content goes to
  Fd file_;                // the temporary, or the target written in place
};

// The largest CJK fonts stay below this by far.
constexpr off_t maxFontBytes = 64 << 20;

}  // namespace

Found LookAt(const std::filesystem::path& path) { return LookAtByStatus(path); }

ExistingFile OpenExistingFile(const std::filesystem::path& path) {
  struct stat info {};
  if (const Fd found = Open(path, O_PATH); !found || fstat(found.Get(), &info) != 0) {
    const int error = errno;
    return {nullptr, 0, error == ENOENT || error == ENOTDIR, SystemReason(error)};
  }
  if (S_ISDIR(info.st_mode)) return {nullptr, 0, false, SystemReason(EISDIR)};
  if (!S_ISREG(info.st_mode)) return {nullptr, 0, true, notRegularFile};
  bool writable = true;
  Fd fd = Open(path, O_RDWR | O_NONBLOCK);
  if (!fd && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    writable = false;
    fd = Open(path, O_RDONLY | O_NONBLOCK);
  }
  if (!fd || fstat(fd.Get(), &info) != 0) return {nullptr, 0, false, SystemReason(errno)};
  if (!S_ISREG(info.st_mode)) return {nullptr, 0, true, notRegularFile};  // swapped since it was looked at
  const int flags = fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd.Get(), writable ? "r+b" : "rb");
  if (!file) return {nullptr, 0, false, SystemReason(errno)};
  static_cast<void>(fd.Release());
  return {file, static_cast<long long>(info.st_size), false, {}};
}

std::unique_ptr<SaveFiles> NewSaveFiles() { return std::make_unique<PosixSaveFiles>(); }

bool SaveCanWrite(const std::filesystem::path& path, std::string& why) {
  // Judged on what the save would write, links followed as it follows
  // them, and as whoever runs the game: root may write a folder whose mode
  // bits say no, but not one on a read-only file system. What is there but
  // no regular file is the save's own error, told then.
  std::filesystem::path target = path;
  struct stat file {};
  bool there = stat(path.c_str(), &file) == 0;
  if (there && !S_ISREG(file.st_mode)) return true;
  if (!there && errno == ENOENT && !FollowToNothing(path, target).empty()) return true;
  if (there) {
    // Written in place where its folder takes no temporary file.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0) return true;
    if (char* final = realpath(path.c_str(), nullptr)) {
      target = final;
      std::free(final);
    }
  }
  const std::filesystem::path folder = FolderOf(target);
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    why = SystemReason(errno);
    return false;
  }
  if (there && StickyKeeps(folder, file)) {
    why = SystemReason(EPERM);
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> PlayerDataFolder(std::string& why) {
  // As the desktop launcher finds it (XDG): an unset, empty or relative
  // XDG_DATA_HOME means $HOME/.local/share.
  std::filesystem::path data;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    data = xdg;
  } else if (home && home[0] == '/') {
    data = std::filesystem::path(home) / ".local" / "share";
  } else {
    why = "HOME is not set or no absolute path";
    return std::nullopt;
  }
  const auto folder = data / "7down";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    why = folder.string() + ": " + error.message();
    return std::nullopt;
  }
  return folder;
}

std::shared_ptr<const FontBytes> ReadFontFile(const std::string& path) {
  // Checked before opening, as opening a FIFO would wait for a writer; not
  // blocking for what changes in between, and checked again on what was
  // opened.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
  const Fd fd = Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!fd) return nullptr;
  struct stat opened {};
  std::shared_ptr<FontBytes> bytes;
  if (fstat(fd.Get(), &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size > 0 &&
      opened.st_size <= maxFontBytes) {
    bytes = std::make_shared<FontBytes>(static_cast<std::size_t>(opened.st_size));
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = read(fd.Get(), bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Shorter than it was a moment ago: cut while being read.
    if (got != bytes->size()) bytes.reset();
  }
  return bytes;
}

// The player has the file itself.
void FileUnreadable(const std::filesystem::path&) {}

}  // namespace kit
