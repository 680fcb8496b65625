/*
 * Collects a frame's drawings in call order and compares single drawings between two records.
 * Short characters pile up in one buffer that commands point into by offset, so such a command can
 * be read only through its own record. A long text equal to the one at the same index of the frame
 * before takes over that SharedText, which lets Same settle it by identity.
 */
#include "kit/record.h"

#include <algorithm>

#include "kit/text.h"

namespace kit {
void Record::Clear(Rgb paper) {
  Reset();
  commands_.emplace_back(draw::Clear{paper});
}

void Record::Add(const draw::Line& line) { commands_.emplace_back(line); }

void Record::Add(const draw::Picture& picture) { commands_.emplace_back(picture); }

void Record::Add(draw::TextLine placement, TextView text, const Record* before) {
  placement.isShared = false;
  placement.shared = {};
  if (text.size() < longText) {
    // The offset is taken before the append: with 10 units stored, a text of 5 gets start 10,
    // length 5.
    placement.start = static_cast<std::uint32_t>(texts_.size());
    placement.length = static_cast<std::uint32_t>(text.size());
    texts_.append(text);
    commands_.emplace_back(std::move(placement));
    return;
  }
  // The index this text is about to get, so it must be read before anything is added.
  const std::size_t index = commands_.size();
  if (before && index < before->size()) {
    const auto* earlier = std::get_if<draw::TextLine>(&(*before)[index]);
    if (earlier && earlier->isShared && SameUnits(earlier->shared.View(), text)) {
      Add(std::move(placement), earlier->shared);
      return;
    }
  }
  Add(std::move(placement), SharedText(text));
}

void Record::Add(draw::TextLine placement, const SharedText& text) {
  placement.isShared = true;
  placement.shared = text;
  placement.start = 0;
  placement.length = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
  commands_.emplace_back(std::move(placement));
}

TextView Record::TextOf(const draw::TextLine& text) const {
  if (text.isShared) return text.shared.View();
  // The view points into texts_, so a later short Add or a Reset can invalidate it.
  return TextView(texts_).substr(text.start, text.length);
}

bool Record::Same(std::size_t index, const Record& other, std::size_t otherIndex, bool sameShortTexts) const {
  const draw::Command& mine = commands_[index];
  const draw::Command& theirs = other.commands_[otherIndex];
  // Equal alternatives make each std::get on theirs below valid.
  if (mine.index() != theirs.index()) return false;
  if (const auto* clear = std::get_if<draw::Clear>(&mine)) return *clear == std::get<draw::Clear>(theirs);
  if (const auto* line = std::get_if<draw::Line>(&mine)) return *line == std::get<draw::Line>(theirs);
  if (const auto* picture = std::get_if<draw::Picture>(&mine)) return *picture == std::get<draw::Picture>(theirs);
  const auto& a = std::get<draw::TextLine>(mine);
  const auto& b = std::get<draw::TextLine>(theirs);
  if (a.x != b.x || a.y != b.y || !(a.ink == b.ink) || !(a.scale == b.scale) || a.rotation != b.rotation ||
      a.font != b.font || a.length != b.length)
    return false;
  // A shared text never changes: the same one is the same text.
  if (a.isShared && b.isShared && a.shared.Identical(b.shared)) return true;
  if (sameShortTexts && !a.isShared && !b.isShared && a.start == b.start) return true;
  // Also reached when one text is shared and the other buffered.
  return SameUnits(TextOf(a), other.TextOf(b));
}

void Record::Reset() {
  commands_.clear();
  texts_.clear();
}

}  // namespace kit
