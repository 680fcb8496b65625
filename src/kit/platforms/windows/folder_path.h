// Whether a folder's name stands by itself on Windows. The C++ library of
// MinGW says no to a share's name (\\server\share), which is where
// redirected folders and roaming profiles keep APPDATA.
#pragma once

#include <string_view>

namespace kit {

// A drive's root or below (C:\...), a share (\\server\share...), or the
// system's own long or device form (\\?\..., \\.\...); not a name taken
// against the current drive or folder (C:games, \games, games).
inline bool IsAbsoluteFolder(std::wstring_view path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
  if (path.size() >= 3 && letter(path[0]) && path[1] == L':' && separator(path[2])) return true;
  if (path.size() < 3 || !separator(path[0]) || !separator(path[1])) return false;
  if ((path[2] == L'?' || path[2] == L'.') && path.size() > 3 && separator(path[3])) return path.size() > 4;
  // A server and a share, both named.
  const std::wstring_view rest = path.substr(2);
  const auto server = rest.find_first_of(L"\\/");
  if (server == 0 || server == std::wstring_view::npos) return false;
  return server + 1 < rest.size() && !separator(rest[server + 1]);
}

}  // namespace kit
