#include "kit/text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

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
      const UChar32 lower = u_tolower(c);
      if (lower <= 0xFFFF) c = static_cast<char16_t>(lower);
    }
  }
  return out;
}

Text LeftPart(std::u16string_view text, std::int64_t n) {
  const auto length = static_cast<std::int64_t>(text.size());
  return Text(text.substr(0, static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, length))));
}

FrameText& FrameText::operator<<(TextView part) {
  const std::size_t count = std::min(part.size(), units_.size() - size_);
  std::copy_n(part.begin(), count, units_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += count;
  return *this;
}

FrameText& FrameText::operator<<(std::int32_t number) {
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

std::string ToUtf8(std::u16string_view text) {
  // Each UTF-16 unit becomes at most three bytes.
  std::string out(text.size() * 3 + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, reinterpret_cast<const UChar*>(text.data()),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return std::string();
  out.resize(static_cast<std::size_t>(length));
  return out;
}

Text FromUtf8(std::string_view utf8) {
  std::vector<UChar> buffer(utf8.size() + 1);  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(buffer.data(), static_cast<int32_t>(buffer.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return Text();
  return Text(buffer.begin(), buffer.begin() + length);
}

}  // namespace kit
