// "H.score" as bytes: records built for a test to write, and a file read
// back as its rows, apart from the game's own code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_kit.h"
#include "kit/kit.h"

namespace fake {

inline std::string LittleEndian(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF), static_cast<char>(bits >> 16 & 0xFF),
          static_cast<char>(bits >> 24)};
}

// One record: the name's bytes as given.
inline std::string ScoreRecord(const std::string& name, int32_t level) {
  return LittleEndian(static_cast<int32_t>(name.size())) + name + LittleEndian(level);
}

// Every record of the file as (name, level), each byte a character; a
// record cut short gives what it holds.
inline std::vector<std::pair<kit::Text, int32_t>> ScoreRows(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  std::size_t at = 0;
  const auto readInt = [&] {
    uint32_t value = 0;
    for (int i = 0; i < 4 && at < bytes.size(); ++i)
      value |= uint32_t{static_cast<unsigned char>(bytes[at++])} << (8 * i);
    return static_cast<int32_t>(value);
  };
  std::vector<std::pair<kit::Text, int32_t>> rows;
  while (at < bytes.size()) {
    const int32_t length = readInt();
    kit::Text name;
    for (int32_t i = 0; i < length && at < bytes.size(); ++i)
      name += static_cast<char16_t>(static_cast<unsigned char>(bytes[at++]));
    rows.emplace_back(std::move(name), readInt());
  }
  return rows;
}

}  // namespace fake
