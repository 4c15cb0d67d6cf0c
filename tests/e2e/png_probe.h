// Reading the PNGs the program writes with libpng, independently of the
// program's writer: the header fields, the resolution chunk and the pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace probe {

// What a PNG file says of itself, read from its chunks.
struct png_header {
  bool ok = false;
  int width = 0, height = 0, bit_depth = 0, colour_type = -1;
  bool has_phys = false;
  uint32_t per_metre_x = 0, per_metre_y = 0;
  int phys_unit = -1;  // 1: metres
};

inline uint32_t big_endian(const std::string &bytes, size_t at) {
  return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// Walks the chunks of the file at `path`: IHDR and pHYs.
inline png_header read_png_header(const std::string &path) {
  std::string bytes = read_file(path);
  png_header header;
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return header;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t length = big_endian(bytes, at);
    std::string type = bytes.substr(at + 4, 4);
    size_t data = at + 8;
    if (data + length > bytes.size()) break;
    if (type == "IHDR" && length >= 13) {
      header.width = static_cast<int>(big_endian(bytes, data));
      header.height = static_cast<int>(big_endian(bytes, data + 4));
      header.bit_depth = uint8_t(bytes[data + 8]);
      header.colour_type = uint8_t(bytes[data + 9]);
      header.ok = true;
    } else if (type == "pHYs" && length == 9) {
      header.has_phys = true;
      header.per_metre_x = big_endian(bytes, data);
      header.per_metre_y = big_endian(bytes, data + 4);
      header.phys_unit = uint8_t(bytes[data + 8]);
    }
    at = data + length + 4;
  }
  return header;
}

// A PNG decoded to 8-bit RGBA (opaque pictures get alpha 255).
struct png_pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool ok() const { return width > 0 && rgba.size() == size_t(width) * height * 4; }
  rgb at(int x, int y) const {
    const uint8_t *p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  int alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};

inline png_pixels read_png(const std::string &path) {
  png_pixels pixels;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgba = std::move(buffer);
  return pixels;
}

}  // namespace probe
