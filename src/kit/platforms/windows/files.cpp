// Files on Windows: what is there is looked at before anything opens it, and
// a save is a flushed temporary file moved over the target while a lock file
// beside it is held. C rename() does not replace a file here.
#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "kit/platform.h"
#include "kit/platforms/windows/folder_path.h"

namespace kit {
namespace {

// The words a Linux player reads for the same failure, where there are such.
std::string SystemReason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
    case ERROR_WRITE_PROTECT: return std::strerror(EROFS);
    case ERROR_DIRECTORY: return std::strerror(EISDIR);
    // A loop of links; the C runtime has no words for ELOOP.
    case ERROR_CANT_RESOLVE_FILENAME: return "Too many levels of symbolic links";
    // The C runtime's words for ENOMEM are not Linux's.
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "Cannot allocate memory";
    default: break;
  }
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length ? std::string(text, length) : "system error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
  return reason;
}

// A handle that closes itself, so that a kit error raised on the way leaks
// nothing and releases a lock.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~Handle() { Reset(); }
  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Closes now; 0 or the error of closing.
  DWORD Close() {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return handle != INVALID_HANDLE_VALUE && !CloseHandle(handle) ? GetLastError() : 0;
  }

 private:
  void Reset() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Handle Open(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return Handle(CreateFileW(path.c_str(), access, shareAll, nullptr, disposition, flags, nullptr));
}

bool Absent(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// What is at a path, without opening it for reading: a device (CON, a pipe)
// is never touched. none: nothing there when error is a missing name's,
// else something that cannot be looked at (a loop of links, no right to).
enum class Kind { none, file, folder, other };
Kind KindOf(const std::filesystem::path& path, DWORD& error) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
    return Kind::none;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::folder;
  // Names such as CON or NUL have attributes too; only a disk file is a file.
  const Handle looked = Open(path, 0, OPEN_EXISTING);
  if (!looked) {
    error = GetLastError();
    // A link to nothing: no name yet, as wine shows one all along.
    if (Absent(error)) return attributes & FILE_ATTRIBUTE_REPARSE_POINT ? Kind::none : Kind::other;
    // A file that may not be looked at is there all the same: reading it is
    // the read error with the reason, not a missing file's default rows.
    return Kind::none;
  }
  return GetFileType(looked.Get()) == FILE_TYPE_DISK ? Kind::file : Kind::other;
}

// The path the system reached when it opened the file, links followed.
std::optional<std::filesystem::path> FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// 0 or the error of the failed write.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    done += written;
  }
  return 0;
}

// Rights on a folder are the system's to weigh (lists of them, a share, a
// read-only medium, a folder's read-only bit that means nothing of the
// kind): a file made beside path and gone again is the question a save's
// temporary file asks.
bool CanMakeFileBeside(const std::filesystem::path& path, DWORD& error) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
  const std::filesystem::path probe =
      folder / (path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                std::to_wstring(GetTickCount64()) + L".probe");
  if (Open(probe, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE)) return true;
  error = GetLastError();
  return false;
}

class WindowsSaveFiles final : public SaveFiles {
 public:
  // Finds the file the save replaces: the path as the system follows a link.
  std::string Resolve(const std::filesystem::path& path, std::filesystem::path& target) override {
    DWORD error = 0;
    switch (KindOf(path, error)) {
      case Kind::none:
        if (!Absent(error)) return SystemReason(error);
        if (NamedInFolder(path)) return FollowToNew(path, target);
        // Not there at all: nothing is made under the name before the
        // content is whole, so no other copy starting now finds an empty
        // file.
        target = path;
        return {};
      case Kind::folder: return SystemReason(ERROR_DIRECTORY);
      case Kind::other: return notRegularFile;
      case Kind::file: break;
    }
    const Handle found = Open(path, 0, OPEN_EXISTING);
    if (!found) return SystemReason(GetLastError());
    target = FinalPath(found.Get()).value_or(path);
    return {};
  }

  // A lock file beside the target that deletes itself when its last handle
  // closes, also when a save is killed: no file stays behind. Another save
  // that has it open keeps it until it is done, so there is never a second
  // one while the first is locked.
  Lock TryLock(const std::filesystem::path& target, std::chrono::milliseconds, std::string& reason) override {
    lock_ = Open(target.wstring() + L".lock", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE);
    if (lock_) {
      OVERLAPPED whole{};
      if (LockFileEx(lock_.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
        return Lock::held;
      lock_.Close();
      return Lock::busy;
    }
    const DWORD error = GetLastError();
    // Access denied in a writable folder is the last save's lock file, about
    // to go.
    DWORD probing = 0;
    if (error == ERROR_ACCESS_DENIED && CanMakeFileBeside(target, probing)) return Lock::busy;
    reason = SystemReason(error);
    return Absent(error) ? Lock::failed : Lock::none;
  }

  // The lock file goes with it.
  void Unlock() override { lock_.Close(); }

  Found Look(const std::filesystem::path& target, std::string& reason) override {
    DWORD error = 0;
    switch (KindOf(target, error)) {
      case Kind::none:
        if (Absent(error)) return Found::nothing;
        reason = SystemReason(error);
        return Found::unreachable;
      case Kind::folder: return Found::folder;
      case Kind::other: return Found::other;
      case Kind::file: break;
    }
    return Found::file;
  }

  Made CreateTemporary(const std::filesystem::path& target, bool locked, std::string& reason) override {
    // One name under the lock (one left by a killed save is overwritten);
    // without it another save may be writing that name.
    temporary_ = target.wstring() + L".tmp";
    if (!locked)
      temporary_ = target.wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                   std::to_wstring(GetTickCount64()) + L".tmp";
    file_ = Open(temporary_, GENERIC_WRITE, CREATE_ALWAYS);
    if (file_) return Made::made;
    const DWORD error = GetLastError();
    temporary_.clear();
    reason = SystemReason(error);
    return error == ERROR_ACCESS_DENIED ? Made::noRoom : Made::failed;
  }

  std::string Write(std::string_view bytes) override {
    const DWORD error = WriteAll(file_.Get(), bytes);
    return error ? SystemReason(error) : std::string();
  }

  std::string Sync() override { return FlushFileBuffers(file_.Get()) ? std::string() : SystemReason(GetLastError()); }

  std::string Replace(const std::filesystem::path& target) override {
    DWORD error = file_.Close();
    // A read-only file stays read-only, as its mode bits stay on Linux;
    // Windows moves nothing over it while it is.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (!error && readOnly) SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!error && !MoveFileExW(temporary_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      error = GetLastError();
    if (readOnly) SetFileAttributesW(target.c_str(), GetFileAttributesW(target.c_str()) | FILE_ATTRIBUTE_READONLY);
    if (error) return SystemReason(error);
    temporary_.clear();
    return {};
  }

  void RemoveTemporary() override {
    file_.Close();
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
    temporary_.clear();
  }

  bool OpenInPlace(const std::filesystem::path& target) override {
    file_ = Open(target, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    return file_ && GetFileType(file_.Get()) == FILE_TYPE_DISK;
  }

  std::string SizeInPlace(long long& size) override {
    LARGE_INTEGER found{};
    if (!GetFileSizeEx(file_.Get(), &found)) return SystemReason(GetLastError());
    size = found.QuadPart;
    return {};
  }

  std::string ReadAt(long long at, std::size_t count, std::string& bytes) override {
    if (!Seek(at)) return SystemReason(GetLastError());
    bytes.resize(count);
    for (std::size_t done = 0; done < count;) {
      DWORD n = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
      if (!ReadFile(file_.Get(), bytes.data() + done, chunk, &n, nullptr)) return SystemReason(GetLastError());
      if (n == 0) return "end of file";
      done += n;
    }
    return {};
  }

  std::string WriteAt(long long at, std::string_view bytes) override {
    if (!Seek(at)) return SystemReason(GetLastError());
    const DWORD error = WriteAll(file_.Get(), bytes);
    return error ? SystemReason(error) : std::string();
  }

  std::string CutAt(long long size) override {
    if (!Seek(size) || !SetEndOfFile(file_.Get())) return SystemReason(GetLastError());
    return {};
  }

 private:
  bool Seek(long long at) {
    LARGE_INTEGER to{};
    to.QuadPart = at;
    return SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN);
  }

  // Whether a name that leads to nothing is in its folder all the same: a
  // link to nothing yet. Windows finds the link itself; wine, which shows
  // such a link as no name at all, finds an entry it cannot give, where for
  // a name not there it finds none.
  static bool NamedInFolder(const std::filesystem::path& path) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(path.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return !Absent(GetLastError());
    FindClose(search);
    return true;
  }

  // A link to nothing yet: creating the file lets the system follow it.
  // Only the name is wanted; the content comes whole with the move, so the
  // empty file goes again at once. Unlike on Linux the link is not followed
  // by hand: wine shows its text to no call, so a copy starting in these
  // microseconds can find the empty file.
  static std::string FollowToNew(const std::filesystem::path& path, std::filesystem::path& target) {
    const Handle created = Open(path, GENERIC_READ | DELETE, OPEN_ALWAYS);
    if (!created) return SystemReason(GetLastError());
    if (GetFileType(created.Get()) != FILE_TYPE_DISK) return notRegularFile;
    target = FinalPath(created.Get()).value_or(path);
    FILE_STANDARD_INFO info{};
    if (GetFileInformationByHandleEx(created.Get(), FileStandardInfo, &info, sizeof info) &&
        info.EndOfFile.QuadPart == 0 && !info.Directory) {
      FILE_DISPOSITION_INFO gone{TRUE};
      SetFileInformationByHandle(created.Get(), FileDispositionInfo, &gone, sizeof gone);
    }
    return {};
  }

  Handle lock_;
  std::wstring temporary_;  // while there, the file the content goes to
  Handle file_;             // the temporary, or the target written in place
};

// The largest CJK fonts stay below this by far.
constexpr long long maxFontBytes = 64 << 20;

}  // namespace

Found LookAt(const std::filesystem::path& path) {
  DWORD error = 0;
  switch (KindOf(path, error)) {
    case Kind::none: return Absent(error) ? Found::nothing : Found::unreachable;
    case Kind::folder: return Found::folder;
    case Kind::other: return Found::other;
    case Kind::file: break;
  }
  return Found::file;
}

ExistingFile OpenExistingFile(const std::filesystem::path& path) {
  DWORD error = 0;
  switch (KindOf(path, error)) {
    case Kind::none: return {nullptr, 0, Absent(error), SystemReason(error)};
    case Kind::folder: return {nullptr, 0, false, SystemReason(ERROR_DIRECTORY)};
    case Kind::other: return {nullptr, 0, true, notRegularFile};
    case Kind::file: break;
  }
  bool writable = true;
  Handle file = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  if (!file && GetLastError() == ERROR_ACCESS_DENIED) {
    writable = false;
    file = Open(path, GENERIC_READ, OPEN_EXISTING);
  }
  if (!file) return {nullptr, 0, false, SystemReason(GetLastError())};
  LARGE_INTEGER size{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return {nullptr, 0, true, notRegularFile};
  if (!GetFileSizeEx(file.Get(), &size)) return {nullptr, 0, false, SystemReason(GetLastError())};
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.Get()), _O_BINARY | (writable ? 0 : _O_RDONLY));
  if (fd < 0) return {nullptr, 0, false, std::strerror(errno)};
  static_cast<void>(file.Release());
  std::FILE* stream = _fdopen(fd, writable ? "r+b" : "rb");
  if (!stream) {
    const int why = errno;
    _close(fd);
    return {nullptr, 0, false, std::strerror(why)};
  }
  return {stream, size.QuadPart, false, {}};
}

std::unique_ptr<SaveFiles> NewSaveFiles() { return std::make_unique<WindowsSaveFiles>(); }

bool SaveCanWrite(const std::filesystem::path& path, std::string& why) {
  std::filesystem::path target = path;
  DWORD error = 0;
  if (KindOf(path, error) == Kind::file) {
    // Written in place where its folder takes no temporary file.
    if (Open(path, GENERIC_WRITE, OPEN_EXISTING)) return true;
    if (const Handle found = Open(path, 0, OPEN_EXISTING)) target = FinalPath(found.Get()).value_or(path);
  }
  if (CanMakeFileBeside(target, error)) return true;
  why = SystemReason(error);
  return false;
}

std::optional<std::filesystem::path> PlayerDataFolder(std::string& why) {
  std::wstring appData(32768, L'\0');
  appData.resize(GetEnvironmentVariableW(L"APPDATA", appData.data(), static_cast<DWORD>(appData.size())));
  const std::filesystem::path data(appData);
  if (!IsAbsoluteFolder(appData)) {
    why = "APPDATA is not set or no absolute path";
    return std::nullopt;
  }
  const auto folder = data / L"7Down";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    const std::u8string name = folder.u8string();
    why = std::string(name.begin(), name.end()) + ": " + error.message();
    return std::nullopt;
  }
  return folder;
}

std::shared_ptr<const FontBytes> ReadFontFile(const std::string& path) {
  const std::filesystem::path name(path);
  DWORD error = 0;
  if (KindOf(name, error) != Kind::file) return nullptr;
  const Handle file = Open(name, GENERIC_READ, OPEN_EXISTING);
  LARGE_INTEGER size{};
  if (!file || GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 ||
      size.QuadPart > maxFontBytes)
    return nullptr;
  auto bytes = std::make_shared<FontBytes>(static_cast<std::size_t>(size.QuadPart));
  std::size_t got = 0;
  while (got < bytes->size()) {
    DWORD n = 0;
    if (!ReadFile(file.Get(), bytes->data() + got, static_cast<DWORD>(bytes->size() - got), &n, nullptr) || n == 0)
      break;
    got += n;
  }
  // Shorter than it was a moment ago: cut while being read.
  if (got != bytes->size()) return nullptr;
  return bytes;
}

// The player has the file itself.
void FileUnreadable(const std::filesystem::path&) {}

}  // namespace kit
