/*
 * A kit back end whose input, clock, message boxes and fonts are plain memory that a test fills
 * and inspects, while files and the drawing record stay with KitBase. Scripted input waits in
 * queues and counters and is removed as the game asks for it. Waiting on the timer advances the
 * clock instead of sleeping. Boxes are recorded and answered at once, and a program end reaches
 * the test as a ProgramEnded exception.
 */
#include "fake_kit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "kit/text.h"

namespace fake {
namespace {

// A new folder of the user's own, as mkdtemp makes one, on every platform:
// a name nobody has taken, made in one step that fails if it is there.
std::filesystem::path MakeTemporaryDirectory() {
  // Static, so that several kits in one process continue a single random sequence.
  static std::mt19937_64 chance(std::random_device{}());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder = base / ("7down-test-" + std::to_string(chance()));
    std::error_code error;
    // False without an error means the folder exists already, and the loop tries another name.
    // With an error set, further names would not help, so the throw below ends the search.
    if (std::filesystem::create_directory(folder, error)) {
      // Replaces the default permissions: the owner keeps full access, group and others get none.
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
      return folder;
    }
    if (error) throw std::runtime_error("cannot make a test folder in " + base.string() + ": " + error.message());
  }
  throw std::runtime_error("no free test folder name in " + base.string());
}

// Moves the kit's clock by one period per Wait, so game time passes without real time. It refers
// to the kit, which must outlive it.
class FakeTimer final : public kit::Timer {
 public:
  FakeTimer(FakeKit& kit, int period) : kit_(kit), period_(period) {}
  void Wait() override { kit_.now += period_; }

 private:
  FakeKit& kit_;
  int period_;
};

}  // namespace

// Delegates because the folder must exist before the KitBase part is constructed, and both KitBase
// and root_ need the same path.
FakeKit::FakeKit() : FakeKit(MakeTemporaryDirectory()) {}

FakeKit::FakeKit(const std::filesystem::path& root) : KitBase(root), root_(root) {}

// An empty result always comes with its reason in why.
std::optional<std::filesystem::path> FakeKit::DataFolder(std::string& why) {
  if (!dataFolder) {
    why = "none in this test";
    return std::nullopt;
  }
  // Made where it is not there, as the platform's is.
  std::error_code error;
  std::filesystem::create_directories(*dataFolder, error);
  if (error) {
    why = dataFolder->string() + ": " + error.message();
    return std::nullopt;
  }
  return dataFolder;
}

FakeKit::~FakeKit() {
  // With an error_code a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void FakeKit::Type(const Text& characters) {
  // The queue holds at most 256 codes and further ones are dropped: 300 typed into an empty queue
  // leave the first 256.
  for (char16_t c : characters)
    if (typed_.size() < 256) typed_.push_back(c);
}

void FakeKit::Press(int virtualKey, int times) { keyHits_[virtualKey] += times; }

void FakeKit::MoveMouse(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void FakeKit::Click(int times) { mouseHits_ += times; }

void FakeKit::RequestClose() { closeRequested_ = true; }

std::vector<TextDrawn> FakeKit::TextLines() const {
  std::vector<TextDrawn> texts;
  for (const auto& command : Frame().Commands())
    if (const auto* text = std::get_if<kit::draw::TextLine>(&command))
      texts.push_back({*text, Text(Frame().TextOf(*text))});
  return texts;
}

std::vector<Text> FakeKit::TextsDrawn() const {
  std::vector<Text> texts;
  // The returned vector lives until the loop ends, so its texts can be moved out instead of
  // copied.
  for (auto& line : TextLines()) texts.push_back(std::move(line.text));
  return texts;
}

std::vector<kit::draw::Line> FakeKit::LinesDrawn() const {
  std::vector<kit::draw::Line> lines;
  for (const auto& command : Frame().Commands())
    if (const auto* line = std::get_if<kit::draw::Line>(&command)) lines.push_back(*line);
  return lines;
}

// Compares views into the frame's record and copies a text only on a match.
std::optional<TextDrawn> FakeKit::FindText(TextView wanted) const {
  for (const auto& command : Frame().Commands())
    if (const auto* text = std::get_if<kit::draw::TextLine>(&command); text && Frame().TextOf(*text) == wanted)
      return TextDrawn{*text, Text(wanted)};
  return std::nullopt;
}

void FakeKit::OpenGraphicsWindow(int width, int height, int, int, int) {
  windowWidth = width;
  windowHeight = height;
}

// The period is cut to whole milliseconds: a rate of 60 gives 16. The rate must lie between 1 and
// 1000 for the clock to advance.
std::unique_ptr<kit::Timer> FakeKit::CreateTimer(int rate) { return std::make_unique<FakeTimer>(*this, 1000 / rate); }

kit::Font FakeKit::LoadTrueTypeFont(TextView path, int, int) {
  fontRequests.emplace_back(path);
  const auto found = std::find(loadableFonts.begin(), loadableFonts.end(), path);
  // A handle is the path's position in loadableFonts plus one, so the second path gives 2 and
  // reordering the list changes the handles.
  return found == loadableFonts.end() ? kit::noFont : static_cast<kit::Font>(found - loadableFonts.begin() + 1);
}

int FakeKit::MeasureTextWidth(kit::TextView text) {
  // Characters outside 32 to 127 add no width: "Zurück" counts five of its six and measures 40.
  // The product is formed in 64 bits, so that it can be capped before it is narrowed to int.
  const auto drawable = std::count_if(text.begin(), text.end(), [](char16_t c) { return c >= 32 && c <= 127; });
  return static_cast<int>(std::min<std::int64_t>(8 * static_cast<std::int64_t>(drawable), INT_MAX));
}

// Asking takes the hits: after Press(key, 2) the first call gives 2 and the next 0.
int FakeKit::PendingKeyHits(int virtualKey) {
  const auto found = keyHits_.find(virtualKey);
  if (found == keyHits_.end()) return 0;
  const int hits = found->second;
  keyHits_.erase(found);
  return hits;
}

int FakeKit::NextCharTyped() {
  // Zero means that nothing is waiting; otherwise the oldest code is taken.
  if (typed_.empty()) return 0;
  const int code = typed_.front();
  typed_.pop_front();
  return code;
}

void FakeKit::ClearKeyInput() {
  typed_.clear();
  keyHits_.clear();
}

int FakeKit::PendingMouseHits(int button) {
  // Only left clicks are scripted. Asking for another button leaves their count as it is.
  if (button != kit::leftMouseButton) return 0;
  return std::exchange(mouseHits_, 0);
}

bool FakeKit::TakeCloseRequest() { return std::exchange(closeRequested_, false); }

void FakeKit::Notify(TextView text, bool warn) {
  dialogs.push_back({Dialog::Kind::notify, Text(text), warn, true});
  if (onDialog) onDialog(dialogs.back());
}

bool FakeKit::Confirm(TextView text, bool warn) {
  // The answer is fixed before onDialog runs, so one that the callback adds to confirmAnswers
  // serves a later box.
  bool answer = false;
  if (!confirmAnswers.empty()) {
    answer = confirmAnswers.front();
    confirmAnswers.pop_front();
  }
  dialogs.push_back({Dialog::Kind::confirm, Text(text), warn, answer});
  if (onDialog) onDialog(dialogs.back());
  return answer;
}

void FakeKit::ShowFatalError(const std::string& message) {
  dialogs.push_back({Dialog::Kind::fatal, kit::FromUtf8(message), false, true});
  if (onDialog) onDialog(dialogs.back());
}

Text FakeKit::EnvVar(TextView name) {
  const auto found = environment.find(Text(name));
  return found == environment.end() ? Text() : found->second;
}

// Throwing keeps the [[noreturn]] promise and still gives control back to the test.
void FakeKit::EndProcess(int status) { throw ProgramEnded{status}; }

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty one.
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

// Takes what is written and keeps none of it.
class StandInStream final : public kit::Stream {
 public:
  int32_t ReadInt() override { return 0; }
  Text ReadString(int32_t) override { return {}; }
  int64_t BytesLeft() override { return 0; }
  void WriteInt(int32_t) override {}
  void WriteString(TextView) override {}
  void Close() override {}
  // This answer makes SaveScores leave its rows marked unsaved, so the next save adds them again.
  bool KeptForGood() override { return false; }
};

}  // namespace

std::unique_ptr<kit::Stream> FakeKit::CreateForWrite(TextView path) {
  if (savesStandIn) return std::make_unique<StandInStream>();
  return KitBase::CreateForWrite(path);
}

}  // namespace fake
