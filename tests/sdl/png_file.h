// Pictures as PNG files, 0xRRGGBB per pixel, for holding frames against the
// pictures checked in.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sdltest {

// Carries pictures between PNG files and packed 32-bit pixels through libpng's simplified API.
// Both directions go through a buffer of three bytes per pixel, rows without padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row by row
};

// Empty when the file cannot be read as a PNG.
inline Picture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // With no background given, transparent parts blend onto the zeroed buffer, so they turn black.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.reserve(bytes.size() / 3);
  // Bytes 0x12, 0x34, 0x56 become 0x123456.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    picture.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return picture;
}

inline bool WritePng(const std::string& path, const Picture& picture) {
  std::vector<png_byte> bytes;
  bytes.reserve(picture.pixels.size() * 3);
  for (std::uint32_t pixel : picture.pixels) {
    // The cast keeps the low eight bits, so anything above 0xRRGGBB is dropped.
    bytes.push_back(static_cast<png_byte>(pixel >> 16));
    bytes.push_back(static_cast<png_byte>(pixel >> 8));
    bytes.push_back(static_cast<png_byte>(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // libpng reads width * height * 3 bytes whatever the vector holds, so pixels must match the
  // size.
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace sdltest
