// Text operations on the game's 16-bit strings.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kit {

Text CharToText(int code);
// A-Z, and from 192 up the Unicode simple lower-case mapping (which leaves
// the multiplication sign alone).
Text ToLowerCase(std::u16string_view text);
// The first n characters, n clamped to 0..length.
Text LeftPart(std::u16string_view text, std::int64_t n);
Text IntToText(std::int32_t value);

// A short text put together where it is drawn, every frame: a std::u16string
// longer than 7 units would allocate anew each time. Holds 64 units; what
// goes beyond is cut.
class FrameText {
 public:
  FrameText& operator<<(TextView part);
  FrameText& operator<<(std::int32_t number);
  operator TextView() const { return TextView(units_.data(), size_); }

 private:
  std::array<char16_t, 64> units_{};
  std::size_t size_ = 0;
};

// Code unit for code unit. memcmp: the library compares char16_t strings a
// unit at a time, which a long line makes felt.
inline bool SameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// UTF-8 at the edges of the program (file names, SDL, standard error).
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
Text FromUtf8(std::string_view utf8);

}  // namespace kit
