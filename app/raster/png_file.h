// Writing PNG pictures with libpng, row by row, so that a sheet is never
// held whole: 8-bit RGB or RGBA, with the resolution (pHYs) print services
// read, at a compression level that keeps writing cheap beside rendering.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>

// A PNG being written to a temporary name beside its path; finish() renames
// it over the path. One that is dropped unfinished leaves nothing behind.
class tq_png_file {
 public:
  tq_png_file() = default;
  ~tq_png_file();
  tq_png_file(const tq_png_file &) = delete;
  tq_png_file &operator=(const tq_png_file &) = delete;

  // Creates the temporary file and writes the header. False, with the
  // system's reason in `error`, when it cannot.
  bool open(const std::string &path, int width, int height, int channels, double dpi, std::string *error);
  // Writes `count` rows of width × channels bytes each.
  bool write_rows(const uint8_t *rows, int count, std::string *error);
  // Ends the file and renames it to its path.
  bool finish(std::string *error);

 private:
  void discard();

  std::string path_, temp_;
  FILE *file_ = nullptr;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  size_t row_bytes_ = 0;
};

// Starts a PNG on `png`: header, resolution and compression. False when
// libpng reported an error.
bool tq_png_start(png_structp png, png_infop info, int width, int height, int channels, double dpi);
