#include "kit/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

class FileStream final : public Stream {
 public:
  FileStream(Kit& kit, std::FILE* file, long long size) : kit_(kit), file_(file), size_(size) {}
  ~FileStream() override {
    if (file_) std::fclose(file_);
  }

  int32_t ReadInt() override {
    unsigned char bytes[4];
    Read(bytes, 4);
    return FromLittleEndian(bytes);
  }

  Text ReadString(int32_t count) override {
    // A corrupt length must not make us allocate what it claims: check it
    // against what the file still holds first.
    if (count < 0 || count > Remaining()) Raise(kit_, readError);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    Read(bytes.data(), bytes.size());
    Text text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return text;
  }

  void WriteInt(int32_t value) override {
    std::string bytes;
    AppendLittleEndian(bytes, value);
    Write(bytes);
  }

  void WriteString(const Text& text) override {
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    Write(bytes);
  }

  void Close() override {
    if (!file_) return;
    const bool flushed = std::fflush(file_) == 0;
    std::fclose(file_);
    file_ = nullptr;
    if (!flushed) Raise(kit_, writeError);
  }

 private:
  long long Remaining() {
    const long position = file_ ? std::ftell(file_) : -1;
    return position < 0 ? 0 : size_ - position;
  }

  void Read(void* into, std::size_t count) {
    if (!file_ || std::fread(into, 1, count, file_) != count) Raise(kit_, readError);
  }

  void Write(const std::string& bytes) {
    // Switching from reading to writing needs a seek on a C stream.
    if (!file_ || std::fseek(file_, 0, SEEK_CUR) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      Raise(kit_, writeError);
    const long position = std::ftell(file_);
    if (position > size_) size_ = position;
  }

  Kit& kit_;
  std::FILE* file_;
  long long size_;
};

class ReplacingStream final : public Stream {
 public:
  ReplacingStream(Kit& kit, std::filesystem::path path) : kit_(kit), path_(std::move(path)) {}

  int32_t ReadInt() override { Raise(kit_, readError); }
  Text ReadString(int32_t) override { Raise(kit_, readError); }
  void WriteInt(int32_t value) override { AppendLittleEndian(bytes_, value); }
  void WriteString(const Text& text) override {
    for (char16_t c : text) bytes_ += static_cast<char>(c & 0xFF);
  }

  void Close() override {
    if (closed_) return;
    closed_ = true;
    if (!PutInPlace()) Raise(kit_, writeError);
  }

 private:
  bool PutInPlace() {
    std::string temporary = path_.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, NewFileMode()) == 0;
    for (std::size_t done = 0; ok && done < bytes_.size();) {
      const ssize_t n = write(fd, bytes_.data() + done, bytes_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ok) {
      unlink(temporary.c_str());
      return false;
    }
    SyncDirectory();
    return true;
  }

  // The file keeps the permissions it had; a new one gets what the umask
  // allows, as a plain creat() would give it.
  mode_t NewFileMode() const {
    struct stat existing;
    if (stat(path_.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }

  // Makes the rename itself survive a power cut.
  void SyncDirectory() const {
    const auto parent = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
  }

  Kit& kit_;
  std::filesystem::path path_;
  std::string bytes_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Stream> OpenFileStream(Kit& kit, const std::filesystem::path& path, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (!file && (errno == EACCES || errno == EROFS || errno == EPERM)) file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<FileStream>(kit, file, static_cast<long long>(info.st_size));
}

std::unique_ptr<Stream> CreateReplacingStream(Kit& kit, const std::filesystem::path& path) {
  return std::make_unique<ReplacingStream>(kit, path);
}

}  // namespace kit
