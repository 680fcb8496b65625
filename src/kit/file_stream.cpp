#include "kit/file_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace kit {
namespace {

int32_t FromLittleEndian(const unsigned char bytes[4]) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void AppendLittleEndian(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

std::string Failure(const char* error, const std::string& name, const std::string& reason) {
  return std::string(error) + " (\"" + name + "\": " + reason + ")";
}

std::string SystemReason(int error) { return std::strerror(error); }

const char* const notRegular = "not a regular file";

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
int WriteAll(int fd, const std::string& bytes) {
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

class FileStream final : public Stream {
 public:
  FileStream(Kit& kit, std::string name, std::FILE* file, long long size)
      : kit_(kit), name_(std::move(name)), file_(file), size_(size) {}
  ~FileStream() override {
    if (file_) std::fclose(file_);
  }

  int32_t ReadInt() override {
    unsigned char bytes[4];
    Read(bytes, 4);
    return FromLittleEndian(bytes);
  }

  Text ReadString(int32_t count) override {
    if (count < 0) ReadFailed("negative length " + std::to_string(count));
    // A corrupt length must not make us allocate what it claims: check it
    // against what the file still holds first.
    if (count > BytesLeft()) ReadFailed("end of file");
    Text text;
    bool enough = true;
    try {
      text.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      enough = false;
    }
    if (!enough) ReadFailed(SystemReason(ENOMEM));
    // Through a small buffer, so a long name is in memory once, as its
    // characters.
    unsigned char chunk[4096];
    for (std::size_t done = 0; done < text.size();) {
      const std::size_t n = std::min(sizeof chunk, text.size() - done);
      Read(chunk, n);
      std::copy(chunk, chunk + n, text.begin() + static_cast<std::ptrdiff_t>(done));
      done += n;
    }
    return text;
  }

  int64_t BytesLeft() override {
    const long position = file_ ? std::ftell(file_) : -1;
    return position < 0 ? 0 : std::max<long long>(0, size_ - position);
  }

  void WriteInt(int32_t value) override {
    std::string bytes;
    AppendLittleEndian(bytes, value);
    Write(bytes);
  }

  void WriteString(TextView text) override {
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    Write(bytes);
  }

  void Close() override {
    if (!file_) return;
    const bool flushed = std::fflush(file_) == 0;
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    if (!flushed) Raise(kit_, Failure(writeError, name_, SystemReason(error)));
  }

 private:
  [[noreturn]] void ReadFailed(const std::string& reason) { Raise(kit_, Failure(readError, name_, reason)); }

  void Read(void* into, std::size_t count) {
    if (!file_) ReadFailed("closed");
    if (std::fread(into, 1, count, file_) == count) return;
    ReadFailed(std::ferror(file_) ? SystemReason(errno) : "end of file");
  }

  void Write(const std::string& bytes) {
    // Switching from reading to writing needs a seek on a C stream.
    if (!file_ || std::fseek(file_, 0, SEEK_CUR) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      Raise(kit_, Failure(writeError, name_, file_ ? SystemReason(errno) : "closed"));
    const long position = std::ftell(file_);
    if (position > size_) size_ = position;
  }

  Kit& kit_;
  std::string name_;
  std::FILE* file_;
  long long size_;
};

// A file that is there but could not be opened: reading it is the read
// error, with the reason the system gave for the open.
class UnopenedStream final : public Stream {
 public:
  UnopenedStream(Kit& kit, std::string name, std::string reason)
      : kit_(kit), name_(std::move(name)), reason_(std::move(reason)) {}
  int32_t ReadInt() override { Raise(kit_, Failure(readError, name_, reason_)); }
  Text ReadString(int32_t) override { Raise(kit_, Failure(readError, name_, reason_)); }
  int64_t BytesLeft() override { return 0; }
  void WriteInt(int32_t) override { Raise(kit_, Failure(writeError, name_, reason_)); }
  void WriteString(TextView) override { Raise(kit_, Failure(writeError, name_, reason_)); }
  void Close() override {}

 private:
  Kit& kit_;
  std::string name_;
  std::string reason_;
};

class ReplacingStream final : public Stream {
 public:
  ReplacingStream(Kit& kit, std::filesystem::path path, std::string name, SaveSettings settings)
      : kit_(kit), path_(std::move(path)), name_(std::move(name)), settings_(std::move(settings)) {
    Resolve();
    if (failure_.empty()) Lock();
  }

  int32_t ReadInt() override { Raise(kit_, Failure(readError, name_, "open for writing only")); }
  Text ReadString(int32_t) override { Raise(kit_, Failure(readError, name_, "open for writing only")); }
  int64_t BytesLeft() override { return 0; }
  void WriteInt(int32_t value) override { AppendLittleEndian(bytes_, value); }
  void WriteString(TextView text) override {
    for (char16_t c : text) bytes_ += static_cast<char>(c & 0xFF);
  }

  void Close() override {
    if (closed_) return;
    closed_ = true;
    const std::string failure = failure_.empty() ? PutInPlace() : failure_;
    folder_.Close();  // releases the lock
    if (!failure.empty()) Raise(kit_, Failure(writeError, name_, failure));
  }

 private:
  // Finds the file the save replaces: the path as the kernel follows it.
  void Resolve() {
    // O_PATH follows links as any open does, needs no permission on the file
    // itself and opens nothing: a FIFO does not block, a device is not
    // touched.
    if (const Fd found = Open(path_, O_PATH)) {
      struct stat info {};
      if (fstat(found.Get(), &info) != 0) {
        failure_ = SystemReason(errno);
      } else if (S_ISDIR(info.st_mode)) {
        failure_ = SystemReason(EISDIR);
      } else if (!S_ISREG(info.st_mode)) {
        failure_ = notRegular;
      } else {
        FollowTo(found.Get());
      }
      return;
    }
    if (errno != ENOENT) {
      failure_ = SystemReason(errno);
      return;
    }
    struct stat link {};
    if (lstat(path_.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      target_ = path_;  // a name not there yet
      return;
    }
    // A link to nothing yet: creating its target lets the kernel follow it.
    // Only the name is wanted; the content comes whole with the rename, so
    // the empty file goes again at once.
    const Fd created = Open(path_, O_WRONLY | O_CREAT | O_NONBLOCK, 0600);
    struct stat info {};
    if (!created || fstat(created.Get(), &info) != 0) {
      failure_ = SystemReason(errno);
      return;
    }
    if (!S_ISREG(info.st_mode)) {
      failure_ = notRegular;
      return;
    }
    if (!FollowTo(created.Get())) return;
    struct stat there {};
    if (info.st_size == 0 && lstat(target_.c_str(), &there) == 0 && there.st_dev == info.st_dev &&
        there.st_ino == info.st_ino)
      unlink(target_.c_str());
  }

  bool FollowTo(int fd) {
    if (auto final = PathOf(fd)) {
      target_ = std::move(*final);
      return true;
    }
    const int error = errno;
    struct stat link {};
    if (lstat(path_.c_str(), &link) == 0 && !S_ISLNK(link.st_mode)) {
      target_ = path_;  // no /proc, but no link to follow either
      return true;
    }
    failure_ = "cannot follow the link: " + SystemReason(error);
    return false;
  }

  // The lock is on the target's folder: it outlives the rename (a lock on
  // the file would stay on the old one), leaves no lock file behind, and
  // needs only read access, so it holds in a folder we cannot write too.
  void Lock() {
    const auto folder = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    folder_ = Open(folder, O_RDONLY | O_DIRECTORY);
    if (!folder_) {
      if (errno == ENOENT || errno == ENOTDIR)
        failure_ = SystemReason(errno);
      else
        Unlocked(SystemReason(errno));
      return;
    }
    // Bounded: a save holds the lock for milliseconds, so one held for long
    // belongs to a process that is stopped or hung, and waiting on would
    // hang this one too.
    const auto deadline = std::chrono::steady_clock::now() + settings_.lockWait;
    for (;;) {
      if (flock(folder_.Get(), LOCK_EX | LOCK_NB) == 0) {
        locked_ = true;
        return;
      }
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        Unlocked(SystemReason(errno));  // a file system without flock
        return;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        failure_ = "another save held its lock for " + std::to_string(settings_.lockWait.count()) + " ms";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void Unlocked(const std::string& reason) {
    if (settings_.note) settings_.note("\"" + name_ + "\": saving without a lock (" + reason + ")");
  }

  // "" when the target holds the new content, else the reason it does not.
  std::string PutInPlace() {
    mode_t mode;
    struct stat old {};
    if (stat(target_.c_str(), &old) == 0) {
      if (S_ISDIR(old.st_mode)) return SystemReason(EISDIR);
      if (!S_ISREG(old.st_mode)) return notRegular;
      // Its read and write bits only: a setuid or setgid bit on a file that
      // anyone may have written to must not come along.
      mode = old.st_mode & 0666;
    } else if (errno == ENOENT) {
      // What a plain creat() would give.
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    } else {
      return SystemReason(errno);
    }

    std::string temporary;
    Fd file;
    int error = 0;
    if (locked_) {
      // One name, only ever written under the lock: one found here was left
      // by a save that was killed, and can go.
      temporary = target_.string() + ".tmp";
      if (unlink(temporary.c_str()) != 0 && errno != ENOENT) error = errno;
      if (!error && !(file = Open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0600))) error = errno;
    } else {
      // Without the lock another save may be writing that name.
      temporary = target_.string() + ".XXXXXX";
      file = Fd(mkostemp(temporary.data(), O_CLOEXEC));
      if (!file) error = errno;
    }
    if (!file) return error == EACCES || error == EPERM ? WriteInPlace(error) : SystemReason(error);

    if (fchmod(file.Get(), mode) != 0) error = errno;
    if (!error) error = WriteAll(file.Get(), bytes_);
    if (!error && fsync(file.Get()) != 0) error = errno;
    if (const int closing = file.Close(); !error) error = closing;
    if (!error && std::rename(temporary.c_str(), target_.c_str()) != 0) error = errno;
    if (error) {
      unlink(temporary.c_str());
      return SystemReason(error);
    }
    // Makes the rename itself survive a power cut.
    if (folder_) fsync(folder_.Get());
    return {};
  }

  // The folder has no room for a temporary file, but the file itself may be
  // writable: keeping the scores beats keeping the save atomic. The new
  // content goes over the old one before the rest is cut off, so a crash in
  // between leaves ten whole records with old bytes after them, which a
  // load ignores.
  std::string WriteInPlace(int why) {
    Fd file = Open(target_, O_WRONLY | O_NONBLOCK);
    struct stat info {};
    if (!file || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return SystemReason(why);
    if (settings_.note)
      settings_.note("\"" + name_ + "\": no temporary file in its folder (" + SystemReason(why) +
                     "), so it is written in place, not atomically");
    int error = WriteAll(file.Get(), bytes_);
    if (!error && ftruncate(file.Get(), static_cast<off_t>(bytes_.size())) != 0) error = errno;
    if (!error && fsync(file.Get()) != 0) error = errno;
    if (const int closing = file.Close(); !error) error = closing;
    return error ? SystemReason(error) : std::string();
  }

  Kit& kit_;
  std::filesystem::path path_;
  std::string name_;
  SaveSettings settings_;
  std::filesystem::path target_;  // the file itself, links followed
  Fd folder_;                     // the target's folder, locked when locked_
  bool locked_ = false;
  std::string failure_;  // found before Close, raised by it
  std::string bytes_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Stream> OpenFileStream(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                       std::string& why) {
  // What is there is looked at before anything opens it.
  struct stat info {};
  if (const Fd found = Open(path, O_PATH); !found || fstat(found.Get(), &info) != 0) {
    const int error = errno;
    why = SystemReason(error);
    if (error == ENOENT || error == ENOTDIR) return nullptr;
    return std::make_unique<UnopenedStream>(kit, name, why);
  }
  if (S_ISDIR(info.st_mode)) return std::make_unique<UnopenedStream>(kit, name, SystemReason(EISDIR));
  if (!S_ISREG(info.st_mode)) {
    why = notRegular;
    return nullptr;
  }
  bool writable = true;
  Fd fd = Open(path, O_RDWR | O_NONBLOCK);
  if (!fd && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    writable = false;
    fd = Open(path, O_RDONLY | O_NONBLOCK);
  }
  if (!fd || fstat(fd.Get(), &info) != 0) return std::make_unique<UnopenedStream>(kit, name, SystemReason(errno));
  if (!S_ISREG(info.st_mode)) {  // swapped since it was looked at
    why = notRegular;
    return nullptr;
  }
  const int flags = fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd.Get(), writable ? "r+b" : "rb");
  if (!file) return std::make_unique<UnopenedStream>(kit, name, SystemReason(errno));
  static_cast<void>(fd.Release());
  return std::make_unique<FileStream>(kit, name, file, static_cast<long long>(info.st_size));
}

std::unique_ptr<Stream> CreateReplacingStream(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                              const SaveSettings& settings) {
  return std::make_unique<ReplacingStream>(kit, path, name, settings);
}

}  // namespace kit
