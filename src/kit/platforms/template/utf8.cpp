// Template: UTF-8 (kit/text.h), ASCII only: any other character is lost,
// as "?" on the way out and U+FFFD on the way in.
//
// A real one converts every code unit the game's texts hold (its Latin-1
// letters, the Greek and the maths signs of the riddles) both ways, with
// the system's converter or by hand.
#include "kit/text.h"

namespace kit {

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (const char16_t code : text) out += code < 0x80 ? static_cast<char>(code) : '?';
  return out;
}

Text FromUtf8(std::string_view utf8) {
  Text out;
  for (const char byte : utf8) out += static_cast<unsigned char>(byte) < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD';
  return out;
}

}  // namespace kit
