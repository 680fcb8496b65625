#include "kit/kit_base.h"

#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

#include "kit/file_stream.h"
#include "kit/platform.h"
#include "kit/text.h"

namespace kit {

KitBase::KitBase(std::filesystem::path fileRoot) : fileRoot_(std::move(fileRoot)) { SeedRandom(0); }

Record& KitBase::Drawing() {
  if (presented_) {
    std::swap(current_, previous_);
    current_->Reset();
    presented_ = false;
  }
  return *current_;
}

void KitBase::Cls() { Drawing().Clear(state_.paper); }

void KitBase::Flip(int sync) {
  Record& frame = Drawing();
  presented_ = true;
  Present(frame, sync);
}

void KitBase::DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
  Drawing().Add(draw::Line{x1, y1, x2, y2, drawLastPixel, state_.ink, state_.alphaBlend, state_.lineWidth, state_.scale,
                           state_.rotation});
}

draw::TextLine KitBase::Placement(float x, float y) const {
  draw::TextLine text;
  text.x = x;
  text.y = y;
  text.ink = state_.ink;
  text.scale = state_.scale;
  text.rotation = state_.rotation;
  text.font = state_.font;
  return text;
}

void KitBase::DrawTextAt(TextView text, float x, float y) {
  Record& frame = Drawing();
  frame.Add(Placement(x, y), text, previous_);
}

void KitBase::DrawTextAt(const SharedText& text, float x, float y) { Drawing().Add(Placement(x, y), text); }

void KitBase::SeedRandom(int32_t seed) {
  auto kept = static_cast<uint32_t>(seed) & 0x7FFFFFFFu;
  // The generator's modulus is 2^31 - 1, so neither 0 nor the modulus itself
  // is a state it can run from.
  if (kept == 0 || kept == 0x7FFFFFFFu) kept = 4660;
  random_.seed(kept);
}

int32_t KitBase::RandomInRange(int32_t lo, int32_t hi) {
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int32_t>(lo, hi)(random_);
}

void KitBase::AtProgramEnd(std::function<void()> handler) { endHandlers_.push_back(std::move(handler)); }

void KitBase::RunEndHandlers() {
  // Each handler leaves the list before it runs, so a kit error raised by one
  // of them runs the rest once and never the same one again.
  while (!endHandlers_.empty()) {
    auto handler = std::move(endHandlers_.back());
    endHandlers_.pop_back();
    handler();
  }
}

void KitBase::RunEndHandlersAndKeep() {
  // A kit error in one of them ends the program as at the end: the rest run
  // once, and none again.
  auto kept = endHandlers_;
  RunEndHandlers();
  endHandlers_ = std::move(kept);
}

void KitBase::TerminateProgram() {
  RunEndHandlers();
  EndProcess(0);
  std::abort();  // a back end whose EndProcess returns is broken
}

void KitBase::Fail(const std::string& message) {
  ReportError(message);
  // A player who started the game from the desktop sees no standard error.
  // A kit error raised by an end handler comes here anew and shows its own.
  ShowFatalError(message);
  RunEndHandlers();
  EndProcess(-1);
  std::abort();
}

void KitBase::ReportError(const std::string& message) { std::cerr << message << std::endl; }

Text KitBase::EnvVar(TextView name) {
  const char* value = std::getenv(ToUtf8(name).c_str());
  return value ? FromUtf8(value) : Text();
}

std::filesystem::path KitBase::ResolvePath(TextView path) const {
  std::filesystem::path resolved(ToUtf8(path));
  return fileRoot_.empty() || resolved.is_absolute() ? resolved : fileRoot_ / resolved;
}

std::optional<std::filesystem::path> KitBase::DataFolder(std::string& why) { return PlayerDataFolder(why); }

namespace {

std::string Shown(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// Where a save could keep the file, for a place other than the start's: a
// name that leads to a regular file or to nothing yet in a folder that is
// there (not a link onto a stick not mounted, nor a FIFO), and may be
// written.
bool CanKeep(const std::filesystem::path& path, std::string& why) {
  std::filesystem::path target;
  why = NewSaveFiles()->Resolve(path, target);
  return why.empty() && SaveCanWrite(path, why);
}

}  // namespace

KitBase::Place& KitBase::PlaceOf(TextView path) {
  if (const auto known = places_.find(Text(path)); known != places_.end()) return known->second;
  Place place{ResolvePath(path), std::nullopt, std::nullopt};
  const std::filesystem::path relative(ToUtf8(path));
  std::string why;
  if (!relative.is_absolute() && !SaveCanWrite(place.here, why)) {
    // A game unpacked where the player may not write (a system folder, a
    // read-only share) would play a whole session and lose it at the end.
    std::string named = "\"";
    named += ToUtf8(path);
    named += "\" cannot be written where the game was started (" + why + ")";
    std::string missing;
    if (const auto folder = DataFolder(missing)) {
      const auto kept = *folder / relative;
      if (CanKeep(kept, missing)) {
        place.kept = kept;
        ReportError(named + ": it is kept in " + Shown(kept) + " instead");
      } else {
        ReportError(named + ", nor in " + Shown(kept) + " (" + missing + ")");
        CannotKeep(why + "; " + Shown(kept) + ": " + missing);
      }
    } else {
      ReportError(named + ", and there is no folder for the player's files (" + missing + ")");
      CannotKeep(why + "; " + missing);
    }
  }
  return places_.emplace(Text(path), std::move(place)).first->second;
}

void KitBase::CannotKeep(const std::string& why) {
  // Told before the first game, not after the last.
  Notify(u"Die Punkte dieses Spiels können nicht gespeichert werden: " + FromUtf8(why), true);
}

std::filesystem::path KitBase::ReadingPath(TextView path) {
  const Place& place = PlaceOf(path);
  if (place.readBeforeMove) return *place.readBeforeMove;
  // Until the data folder has a file of its own (a link leading nowhere,
  // a FIFO is none), the file is read where it was.
  return place.kept && LookAt(*place.kept) == Found::file ? *place.kept : place.here;
}

std::filesystem::path KitBase::WritingPath(TextView path) {
  Place& place = PlaceOf(path);
  const std::filesystem::path chosen = place.kept.value_or(place.here);
  const std::filesystem::path relative(ToUtf8(path));
  std::string why;
  if (relative.is_absolute() || SaveCanWrite(chosen, why)) return chosen;
  // The run has changed the folders (one made unwritable, the data folder
  // deleted): another place may take the save still. The data folder is
  // asked again, as that makes it anew.
  std::vector<std::filesystem::path> others;
  std::string missing;
  if (const auto folder = DataFolder(missing)) others.push_back(*folder / relative);
  if (place.kept) others.push_back(place.here);
  for (const auto& other : others) {
    std::string unused;
    if (!CanKeep(other, unused)) continue;
    if (other != chosen) {
      // Appended, as GCC 12's -Wrestrict misreads the concatenation.
      std::string moved = "\"";
      moved += ToUtf8(path);
      moved += "\" cannot be written in " + Shown(chosen) + " any more (" + why + "): it is kept in ";
      moved += Shown(other) + " instead";
      ReportError(moved);
      // What the table came from stays what it is merged with.
      place.readBeforeMove = ReadingPath(path);
      place.kept = other == place.here ? std::nullopt : std::optional(other);
    }
    return other;
  }
  return chosen;
}

int KitBase::PathKind(TextView path) {
  switch (LookAt(ReadingPath(path))) {
    case Found::file: return pathKind::file;
    case Found::folder: return pathKind::directory;
    // A loop of links is no missing file: as a file, its opening is the read
    // error with the reason, not default rows that the save would then fail
    // to write.
    case Found::unreachable: return pathKind::file;
    case Found::nothing:
    case Found::other: break;
  }
  return pathKind::none;
}

std::unique_ptr<Stream> KitBase::OpenForReadWrite(TextView path) {
  std::string why;
  auto stream = OpenFileStream(*this, ReadingPath(path), ToUtf8(path), why);
  if (!stream) ReportError("Cannot open \"" + ToUtf8(path) + "\": " + why);
  return stream;
}

std::unique_ptr<Stream> KitBase::CreateForWrite(TextView path) {
  return CreateReplacingStream(*this, WritingPath(path), ToUtf8(path),
                               {lockWait_, [this](const std::string& note) { ReportError(note); }});
}

}  // namespace kit
