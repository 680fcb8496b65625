/*
 * Implements the kit's byte streams on files: one that reads and writes an open file in place, one
 * that answers for a file that could not be opened, and one that gathers a whole new content and
 * commits it on Close. OpenFileStream picks between the first two and looks for a journal at the
 * file's end before any content is read. Errors go through Raise, which does not return, so code
 * after a read or write can count on its success. A replacing stream has to be closed for its
 * content to reach the file.
 */
#include "kit/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "kit/platform.h"
#include "kit/save.h"

namespace kit {
namespace {

// The bytes are widened to unsigned before the shift, since a top byte of 0x80 or more would not
// fit a signed int. FF FF FF FF gives -1.
int32_t FromLittleEndian(const unsigned char bytes[4]) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Lowest byte first, so 258 is written as 02 01 00 00.
void AppendLittleEndian(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

std::string SystemReason(int error) { return std::strerror(error); }

// The platform hears of it before the error's text, which ends the program.
[[noreturn]] void RaiseReadError(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                 const std::string& reason) {
  FileUnreadable(path);
  Raise(kit, StreamError(readError, name, reason));
}

// Owns the C file from construction on. size_ is the offset where the content ends, which for a
// journal is not the length of the file.
class FileStream final : public Stream {
 public:
  FileStream(Kit& kit, std::filesystem::path path, std::string name, std::FILE* file, long long size)
      : kit_(kit), path_(std::move(path)), name_(std::move(name)), file_(file), size_(size) {}
  // Closes without reporting anything; a failed flush is told only by Close.
  ~FileStream() override {
    if (file_) std::fclose(file_);
  }

  int32_t ReadInt() override {
    unsigned char bytes[4];
    Read(bytes, 4);
    return FromLittleEndian(bytes);
  }

  Text ReadString(int32_t count) override {
    // Checked before the cast to size_t below, which would turn -1 into a huge length. A count of
    // 0 passes both checks and gives an empty text without reading.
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
    // Raised outside the catch block, so the exception is already gone when the kit runs its end
    // handlers.
    if (!enough) ReadFailed(outOfMemory);
    // Through a small buffer, so a long name is in memory once, as its
    // characters.
    unsigned char chunk[4096];
    // A count of 10000 is read as 4096, 4096 and 1808 bytes. The chunk is unsigned, so byte 0xE9
    // becomes code 0xE9 and is not sign-extended.
    for (std::size_t done = 0; done < text.size();) {
      const std::size_t n = std::min(sizeof chunk, text.size() - done);
      Read(chunk, n);
      std::copy(chunk, chunk + n, text.begin() + static_cast<std::ptrdiff_t>(done));
      done += n;
    }
    return text;
  }

  int64_t BytesLeft() override {
    // A closed file or a failed ftell counts as nothing left, so asking never raises an error.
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
    // Codes above 255 lose their high byte: U+03A9 is stored as A9 and reads back as U+00A9.
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    Write(bytes);
  }

  void Close() override {
    if (!file_) return;
    const bool flushed = std::fflush(file_) == 0;
    // Taken before fclose, which may overwrite errno. file_ is cleared before the error is raised,
    // so the destructor cannot close it a second time.
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    if (!flushed) Raise(kit_, StreamError(writeError, name_, SystemReason(error)));
  }

 private:
  [[noreturn]] void ReadFailed(const std::string& reason) { RaiseReadError(kit_, path_, name_, reason); }

  void Read(void* into, std::size_t count) {
    if (!file_) ReadFailed("closed");
    if (std::fread(into, 1, count, file_) == count) return;
    ReadFailed(std::ferror(file_) ? SystemReason(errno) : "end of file");
  }

  void Write(const std::string& bytes) {
    // Switching from reading to writing needs a seek on a C stream.
    if (!file_ || std::fseek(file_, 0, SEEK_CUR) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      Raise(kit_, StreamError(writeError, name_, file_ ? SystemReason(errno) : "closed"));
    // Writing past the old end moves size_ along, so BytesLeft stays right: 4 bytes written at
    // offset 98 of 100 make it 102.
    const long position = std::ftell(file_);
    if (position > size_) size_ = position;
  }

  Kit& kit_;
  std::filesystem::path path_;
  std::string name_;
  std::FILE* file_;
  long long size_;
};

// A file that is there but could not be opened: reading it is the read
// error, with the reason the system gave for the open.
class UnopenedStream final : public Stream {
 public:
  UnopenedStream(Kit& kit, std::filesystem::path path, std::string name, std::string reason)
      : kit_(kit), path_(std::move(path)), name_(std::move(name)), reason_(std::move(reason)) {}
  int32_t ReadInt() override { RaiseReadError(kit_, path_, name_, reason_); }
  Text ReadString(int32_t) override { RaiseReadError(kit_, path_, name_, reason_); }
  // Lets a reader that must not end the program see that there is nothing to take, without
  // touching the reads.
  int64_t BytesLeft() override { return 0; }
  void WriteInt(int32_t) override { Raise(kit_, StreamError(writeError, name_, reason_)); }
  void WriteString(TextView) override { Raise(kit_, StreamError(writeError, name_, reason_)); }
  void Close() override {}

 private:
  Kit& kit_;
  std::filesystem::path path_;
  std::string name_;
  std::string reason_;
};

// Hands the bytes on to the platform in pieces, as they come, so that a
// long name is never in memory a second time as bytes; the platform puts
// them in place on Close.
class ReplacingStream final : public Stream {
 public:
  ReplacingStream(Kit& kit, const std::filesystem::path& path, std::string name, const SaveSettings& settings)
      : kit_(kit), name_(std::move(name)) {
    // The callback holds this and reads name_, so the stream must stay at its address; name_ is
    // declared before replacement_ and therefore outlives it.
    replacement_ = BeginReplacement(path, settings.lockWait, [this, note = settings.note](const std::string& text) {
      if (note) note("\"" + name_ + "\": " + text);
    });
    try {
      pending_.reserve(pieceBytes);
    } catch (const std::bad_alloc&) {
      // Not raised here: later writes are dropped and Close reports it as the write error.
      outOfMemory_ = true;
    }
  }

  int32_t ReadInt() override { Raise(kit_, StreamError(readError, name_, "open for writing only")); }
  Text ReadString(int32_t) override { Raise(kit_, StreamError(readError, name_, "open for writing only")); }
  int64_t BytesLeft() override { return 0; }
  void WriteInt(int32_t value) override {
    if (outOfMemory_) return;
    // Makes room first, so the four bytes stay within the reserve: with 65532 pending they still
    // fit, with 65533 the piece goes out before them.
    if (pending_.size() + 4 > pieceBytes) HandOn();
    AppendLittleEndian(pending_, value);
  }
  void WriteString(TextView text) override {
    if (outOfMemory_) return;
    for (char16_t c : text) {
      // From an empty buffer, 100000 characters send one piece of 65536 bytes and leave 34464
      // pending.
      if (pending_.size() == pieceBytes) HandOn();
      pending_ += static_cast<char>(c & 0xFF);
    }
  }

  void Close() override {
    if (!replacement_) return;
    HandOn();
    // The last piece must be handed on before this. After a failed reserve nothing is committed,
    // since the writes were dropped. The reason is kept in a string of its own because
    // replacement_ goes next, and the error comes last because raising it does not return.
    const std::string failure = outOfMemory_ ? outOfMemory : replacement_->Commit();
    replacement_.reset();  // releases the lock
    kept_ = !TakeSaveStoodIn();
    if (!failure.empty()) Raise(kit_, StreamError(writeError, name_, failure));
  }
  bool KeptForGood() override { return kept_; }

 private:
  // Both the size reserved for pending_ and the limit the writers check; the two must stay equal
  // for appends to remain within the reserve.
  static constexpr std::size_t pieceBytes = 64 * 1024;

  void HandOn() {
    if (replacement_ && !outOfMemory_ && !pending_.empty()) replacement_->Append(pending_);
    pending_.clear();
  }

  Kit& kit_;
  std::string name_;
  std::unique_ptr<FileReplacement> replacement_;
  // Reserved once: appending to it never allocates.
  std::string pending_;
  bool outOfMemory_ = false;
  bool kept_ = true;
};

// The file's journal, if it ends in a mark; the file is at its start again.
std::optional<InPlaceJournal> JournalIn(std::FILE* file, long long size) {
  // The length check also keeps the seek offset from going negative.
  if (size < static_cast<long long>(journalMarkBytes) ||
      std::fseek(file, static_cast<long>(size - static_cast<long long>(journalMarkBytes)), SEEK_SET) != 0)
    return std::nullopt;
  std::string tail(journalMarkBytes, '\0');
  const bool read = std::fread(tail.data(), 1, tail.size(), file) == tail.size();
  // Besides going back to the start, rewind clears the error flag, which a later short read would
  // otherwise take for its own failure.
  std::rewind(file);
  return read ? FindJournal(tail, size) : std::nullopt;
}

}  // namespace

Found LookAtByStatus(const std::filesystem::path& path) {
  std::error_code error;
  // status follows links, so a link to a missing target is nothing, while a loop of links gives
  // none and counts as unreachable. With the error argument it reports failures through the type
  // instead of throwing.
  switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::not_found: return Found::nothing;
    case std::filesystem::file_type::none: return Found::unreachable;
    case std::filesystem::file_type::regular: return Found::file;
    case std::filesystem::file_type::directory: return Found::folder;
    default: return Found::other;
  }
}

std::unique_ptr<Stream> OpenFileStream(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                       std::string& why) {
  ExistingFile found = OpenExistingFile(path);
  if (found.file) {
    // A save in place killed on its way: its journal is the content.
    if (const auto journal = JournalIn(found.file, found.size)) {
      // The stream gets an end offset, not a length: a journal of 300 bytes at 1000 ends at 1300,
      // so BytesLeft starts at 300.
      if (std::fseek(found.file, static_cast<long>(journal->start), SEEK_SET) == 0)
        return std::make_unique<FileStream>(kit, path, name, found.file, journal->start + journal->size);
      std::fclose(found.file);
      return std::make_unique<UnopenedStream>(kit, path, name, SystemReason(errno));
    }
    return std::make_unique<FileStream>(kit, path, name, found.file, found.size);
  }
  // Copied before the reason is moved into the stream below. The caller gets it in both cases,
  // with nullptr or with a stream whose reads fail.
  why = found.reason;
  if (found.absent) return nullptr;
  return std::make_unique<UnopenedStream>(kit, path, name, std::move(found.reason));
}

std::unique_ptr<Stream> CreateReplacingStream(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                              const SaveSettings& settings) {
  return std::make_unique<ReplacingStream>(kit, path, name, settings);
}

}  // namespace kit
