// UTF-8 through ICU. Lower case is the table made from ICU's data
// (kit/lower_case/), the one every platform uses.
#include <unicode/ustring.h>

#include <vector>

#include "kit/platform.h"
#include "kit/text.h"

namespace kit {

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
