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

// A save from the moment its target is found to the moment it is in place.
// The target is the path as the kernel follows a link (to a regular file,
// or to a name not there yet); its folder stays locked, so that saves by
// several processes come one after the other, until the replacement goes.
class FileReplacement {
 public:
  // Without a Commit the target stays as it was and nothing is left beside
  // it.
  virtual ~FileReplacement() = default;
  // Adds to the new content, as it comes: a long one is never held whole
  // where the platform can write it out on the way. A failure is kept for
  // Commit to give.
  virtual void Append(std::string_view bytes) = 0;
  // Puts the content in place: the target is at every moment its old content
  // or all of the new, and keeps its read and write bits. Anything but a
  // regular file there is never replaced. In a folder that cannot be
  // written, a writable target is written in place, not atomically. "" on
  // success, else the reason; the target is then as it was.
  virtual std::string Commit() = 0;
};
// lockWait bounds the wait for another save's lock (then Commit fails);
// note hears what is worth telling but no failure.
std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                                  const std::function<void(const std::string&)>& note);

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
};
// The system's best font for a family name; fontconfig's answer comes back
// whatever the family, so the caller checks the family it got.
std::optional<FontMatch> SystemFontMatch(const std::string& family);

}  // namespace kit
