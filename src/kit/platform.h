// Everything the kit asks of the system it runs on, in one list; the SDL
// back end's asks of the window system are kit/sdl/window_system.h. Each
// section is implemented on every platform in the file named in its
// heading, in the platform's folder under kit/platforms/, in the library
// named for its role (sevendown_system, sevendown_text,
// sevendown_font_match); kit/platforms/README.md is the floor plan, and
// kit/platforms/template/ the stubs a new platform starts from.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// --- Files, the save, the player's folder, a font's bytes: files.cpp --------
// Reasons are the system's own words ("Permission denied"), or these.
inline constexpr const char* notRegularFile = "not a regular file";

// What is at a path, links followed. unreachable: a name is there that leads
// nowhere the system can follow (a loop of links, a folder that may not be
// looked into), which is no reason to take it for a missing one.
enum class Found { nothing, file, folder, other, unreachable };
Found LookAt(const std::filesystem::path& path);
// The answer where the standard library sees links and files as the system
// does (POSIX): what LookAt may return there.
Found LookAtByStatus(const std::filesystem::path& path);

struct ExistingFile {
  std::FILE* file = nullptr;  // the caller's to close
  long long size = 0;
  // Without a file: true when there is nothing to read (no such file, or no
  // regular file, which is never opened: a FIFO cannot block); false when
  // something is there that could not be opened, a directory among them.
  bool absent = false;
  std::string reason;
};
// At its start, read and write, or read-only where writing is not allowed.
ExistingFile OpenExistingFile(const std::filesystem::path& path);

// The steps of one save on this system, each as small as the system allows;
// kit/save.cpp puts them in order, waits for the lock and chooses the
// fallbacks, the same on every platform. Reasons are the system's words, ""
// when the step went.
class SaveFiles {
 public:
  // Closes what is still open: a lock held goes, a temporary file stays
  // (RemoveTemporary is the save's to call).
  virtual ~SaveFiles() = default;

  // The file a save of path replaces: path as the system follows a link, to
  // a regular file or to a name not there yet. A failure for what is there
  // but no regular file, or cannot be followed.
  virtual std::string Resolve(const std::filesystem::path& path, std::filesystem::path& target) = 0;

  enum class Lock { held, busy, none, failed };
  // One try at the lock that makes saves of target by several processes come
  // one after the other. busy: another save has it, try again; none: the
  // system has no lock here (why in reason), save without. A platform that
  // waits on its own takes wait, and is never busy.
  virtual Lock TryLock(const std::filesystem::path& target, std::chrono::milliseconds wait, std::string& reason) = 0;
  // Lets the next save have its turn; again is nothing.
  virtual void Unlock() = 0;

  // What the target is when the content starts; the reason for unreachable.
  virtual Found Look(const std::filesystem::path& target, std::string& reason) = 0;

  enum class Made { made, noRoom, failed };
  // The temporary file beside target, with target's read and write bits.
  // noRoom: the folder may not take a new file, or would not let one replace
  // target (a stranger's file in a shared folder with the sticky bit); the
  // target may still be written in place. locked: this save holds the lock,
  // so a fixed name is safe.
  virtual Made CreateTemporary(const std::filesystem::path& target, bool locked, std::string& reason) = 0;
  virtual std::string Write(std::string_view bytes) = 0;
  // What was written to the open file (the temporary, or the target in
  // place) on disk.
  virtual std::string Sync() = 0;
  // The temporary in target's place in one step; a failure leaves the
  // temporary for RemoveTemporary.
  virtual std::string Replace(const std::filesystem::path& target) = 0;
  virtual void RemoveTemporary() = 0;

  // Whether target opens for reading and writing, and is a regular file
  // still.
  virtual bool OpenInPlace(const std::filesystem::path& target) = 0;
  // On the file OpenInPlace opened, only ever after it said yes: a platform
  // whose folders always take a new file needs none of them.
  virtual std::string SizeInPlace(long long& size);
  virtual std::string ReadAt(long long at, std::size_t count, std::string& bytes);
  virtual std::string WriteAt(long long at, std::string_view bytes);
  // The file ends at size.
  virtual std::string CutAt(long long size);
};
// For one save.
std::unique_ptr<SaveFiles> NewSaveFiles();

// Whether a save of path could put its file in place: path, links followed,
// is a regular file that may be written, or its folder lets a new file be
// made. false, with the reason in why, where neither holds.
bool SaveCanWrite(const std::filesystem::path& path, std::string& why);

// The folder for this player's own files, for a game started where it
// cannot write: made if it is not there yet. nullopt, with the reason in
// why, where there is none.
std::optional<std::filesystem::path> PlayerDataFolder(std::string& why);

using FontBytes = std::vector<unsigned char>;
// The whole content of a regular file, read once, so that the file changing
// later cannot touch the font; nullptr for anything else (a FIFO would block,
// a device never end), for a file that cannot be read whole, and for one
// larger than any font the game could use.
std::shared_ptr<const FontBytes> ReadFontFile(const std::string& path);

// An existing file the game could not read: its read error ends the program
// next. For a platform that offers the player a way past a stored file gone
// bad; a desktop's player has the file itself.
void FileUnreadable(const std::filesystem::path& path);

// --- The clock, signals, standard streams: process.cpp --------------------------
// Nanoseconds from a fixed point that never moves back.
std::uint64_t MonotonicNs();

// The signals a desktop sends to end a program (logout, a closed terminal,
// Ctrl+C) are only noted; the game thread ends the program in order where it
// waits or polls. One ignored on entry stays ignored (nohup, a shell's
// background job). A broken pipe and a write beyond a file-size limit make
// the write fail instead of killing the program before its end handlers run.
void InstallEndSignals();
// Whether one of those has come.
bool EndSignalReceived();
// Whether the system asked for a save without an end since the last call: a
// browser tab switched away may be discarded with no further event, and the
// game goes on meanwhile. A desktop never asks.
bool TakeSaveRequest();
// Whether the save just put in place went only to a stand-in that a later
// save may replace (one the system asked for while another program held the
// turn to save): what it added is to be saved again. Taking it clears it. A
// desktop's saves are always for good.
bool TakeSaveStoodIn();

// A standard stream left closed by whoever started us would be the next file
// opened, the window system's connection among them, and error text would go
// there: each closed one is opened on the null device. First thing in main.
void FillClosedStandardStreams();

// --- Text: one table for every platform, kit/lower_case/lower_case.cpp --------
// (UTF-8, the other half of sevendown_text, is declared in kit/text.h and
// is each platform's utf8.cpp.)
// The Unicode simple lower-case mapping of one code point.
char32_t LowerCaseOf(char32_t code);

// --- The system's font: font_match.cpp ----------------------------------------
struct FontMatch {
  std::string file;
  std::string family;
  // A family the platform knows this font is drawn to the advances of, which
  // no name says: the page's own font, cut and renamed. Empty for a font
  // known only by its name.
  std::string standsInFor{};
};
// The system's best font for a family name; fontconfig's answer comes back
// whatever the family, so the caller checks the family it got.
std::optional<FontMatch> SystemFontMatch(const std::string& family);

}  // namespace kit
