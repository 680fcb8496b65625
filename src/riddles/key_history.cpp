#include "riddles/key_history.h"

#include <array>
#include <cstdint>

#include "kit/text.h"

namespace game {
namespace {

// Long enough for the longest answer (17 tokens) and short enough that old
// typing does not linger.
constexpr std::size_t historySize = 20;

struct SpecialKey {
  int virtualKey;
  char16_t token;
};

// In this order within a frame, so "X" is the newest when several come.
constexpr std::array<SpecialKey, 6> specialKeys = {{
    {kit::key::enter, u'E'},
    {kit::key::up, u'U'},
    {kit::key::down, u'D'},
    {kit::key::left, u'L'},
    {kit::key::right, u'R'},
    {kit::key::end, u'X'},
}};

}  // namespace

void PushKey(Game& game, const Text& token) {
  game.keyHistory.push_front(KeyRecord{token});
  if (game.keyHistory.size() > historySize) game.keyHistory.pop_back();
}

bool MatchSequence(Game& game, kit::TextView sequence) {
  const std::size_t n = sequence.size();
  // The length first: the records are read by index below.
  if (game.keyHistory.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const KeyRecord& record = kit::ValueAtIndex(game.kit, game.keyHistory, static_cast<std::int64_t>(i));
    if (record.token != kit::TextView(&sequence[n - 1 - i], 1)) return false;
  }
  // Also the older records go: what led up to a solution must not count
  // towards the next one.
  game.keyHistory.clear();
  return true;
}

void PollKeys(Game& game) {
  kit::Kit& kit = game.kit;
  // One character a frame: fast typing waits in the kit's queue, in order.
  // Control codes (Backspace, Tab, Enter, Escape) and "nothing" are dropped.
  const int code = kit.NextCharTyped();
  if (code >= 32) PushKey(game, kit::ToLowerCase(kit::CharToText(code)));
  for (const SpecialKey& special : specialKeys)
    if (kit.PendingKeyHits(special.virtualKey) != 0) PushKey(game, kit::CharToText(special.token));
}

}  // namespace game
