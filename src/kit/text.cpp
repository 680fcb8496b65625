/*
 * Builds and converts 16-bit strings unit by unit; FrameText appends into its fixed array, so
 * putting a line together allocates nothing.
 */
#include "kit/text.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "kit/platform.h"

namespace kit {

Text CharToText(int code) { return Text(1, static_cast<char16_t>(code)); }

Text ToLowerCase(std::u16string_view text) {
  Text out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c + 32);
    } else if (c >= 192) {
      // A single code unit maps to a single code unit here; surrogate halves
      // are not characters and stay as they are.
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const char32_t lower = LowerCaseOf(c);
      // A mapping beyond 0xFFFF would need two units, so such a character stays as it is.
      if (lower <= 0xFFFF) c = static_cast<char16_t>(lower);
    }
  }
  return out;
}

Text LeftPart(std::u16string_view text, std::int64_t n) {
  const auto length = static_cast<std::int64_t>(text.size());
  // Clamped while still signed: cast first, -1 would become a huge count and return the whole
  // text.
  return Text(text.substr(0, static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, length))));
}

FrameText& FrameText::operator<<(TextView part) {
  // Only the room left is filled: with 60 units held, a part of 10 adds 4.
  const std::size_t count = std::min(part.size(), units_.size() - size_);
  std::copy_n(part.begin(), count, units_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += count;
  return *this;
}

FrameText& FrameText::operator<<(std::int32_t number) {
  // The longest value, -2147483648, takes 11 characters; to_chars writes no terminator.
  char digits[12];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  char16_t units[12];
  std::copy(std::begin(digits), end, std::begin(units));
  return *this << TextView(units, static_cast<std::size_t>(end - digits));
}

Text IntToText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

}  // namespace kit
