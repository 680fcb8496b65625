// UTF-8 without ICU, written out by hand; lower case is the table made from
// ICU's data (kit/lower_case/), as on Windows.
#include <algorithm>

#include "kit/platform.h"
#include "kit/text.h"

namespace kit {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Surrogates are not checked for here, so the caller must have replaced them already. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendUtf16(Text& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // The offset leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, then D83D DE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Taking the low half moves i on, so the loop's own step goes past the whole pair.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = replacement;  // an unpaired surrogate
    }
    AppendUtf8(out, code);
  }
  return out;
}

Text FromUtf8(std::string_view utf8) {
  Text out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // C0 and C1 could only begin overlong forms, and F5 and up only code points past 0x10FFFF.
    // They get 0, as a stray continuation byte does, so two-byte forms need no range check below.
    const int length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // Counts the lead and the continuation bytes accepted so far; a byte that breaks the sequence
    // is not counted.
    int taken = 1;
    bool valid = length > 0;
    for (; valid && taken < length; ++taken) {
      if (i + taken >= utf8.size() || (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are no text.
    if (valid && ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
                  (code >= 0xD800 && code < 0xE000)))
      valid = false;
    AppendUtf16(out, valid ? code : replacement);
    // The breaking byte is read again as a possible lead: E2 82 41 gives one U+FFFD, then "A". A
    // complete sequence refused for its value, such as ED A0 80, is skipped whole for one U+FFFD.
    // At least one byte is always passed, so the loop ends.
    i += valid ? static_cast<std::size_t>(length) : static_cast<std::size_t>(std::max(taken, 1));
  }
  return out;
}

}  // namespace kit
