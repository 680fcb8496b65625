/*
 * Draws random names for the template's six trailing X's until CreateDirectoryA makes a new
 * folder.
 */
#include "posix_compat.h"

#include <windows.h>

#include <cstring>
#include <random>

extern "C" char* mkdtemp(char* pattern) {
  const std::size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) return nullptr;
  static std::mt19937 chance(GetCurrentProcessId() ^ static_cast<unsigned>(GetTickCount64()));
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // sizeof counts the closing NUL, hence the minus 1.
    for (std::size_t i = length - 6; i < length; ++i) pattern[i] = letters[chance() % (sizeof letters - 1)];
    if (CreateDirectoryA(pattern, nullptr)) return pattern;
    // Only a taken name earns another draw; a missing parent folder fails at once.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}
