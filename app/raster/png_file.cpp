// PNG output through libpng: header with pHYs, rows, and the temporary file
// renamed when complete.
#include "png_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "raster.h"

namespace {

// libpng reports errors by a long jump: the functions that call it keep only
// trivial locals, so that nothing is skipped on the way back.
bool write_png_rows(png_structp png, const uint8_t *rows, int count, size_t row_bytes) {
  // An error inside png_write_row jumps back here with a nonzero value, so the jump point has to
  // be set in this same function, before the first row.
  if (setjmp(png_jmpbuf(png))) return false;
  for (int i = 0; i < count; ++i) png_write_row(png, rows + static_cast<size_t>(i) * row_bytes);
  return true;
}

bool end_png(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

void append_to_string(png_structp png, png_bytep data, png_size_t length) {
  // The io pointer is the string that tq_encode_png handed to png_set_write_fn.
  static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), length);
}

// Given a null flush function, libpng would fall back to its own, which treats the io pointer as a
// FILE; here it is a string.
void flush_nothing(png_structp) {}

// libpng's own messages are not shown: a failure is reported by the caller.
void ignore_png_message(png_structp, png_const_charp) {}

}  // namespace

bool tq_png_start(png_structp png, png_infop info, int width, int height, int channels, double dpi) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // PNG stores whole pixels per metre, and an inch is 0.0254 m: 300 dpi gives 11811.02, stored as
  // 11811.
  auto per_metre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  // A fast level with the cheap "sub" filter: flat card art still packs
  // well, and encoding stays well below the cost of rendering.
  png_set_compression_level(png, 2);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  return true;
}

tq_png_file::~tq_png_file() {
  discard();
}

// A non-null file_ means the temporary file is still this object's to remove. finish() clears it,
// so the destructor then leaves the renamed picture alone.
void tq_png_file::discard() {
  if (png_) png_destroy_write_struct(&png_, &info_);
  png_ = nullptr;
  info_ = nullptr;
  if (file_) {
    fclose(file_);
    file_ = nullptr;
    unlink(temp_.c_str());
  }
}

bool tq_png_file::open(const std::string &path, int width, int height, int channels, double dpi,
                       std::string *error) {
  path_ = path;
  // Being in the same folder as the target keeps the later rename within one file system.
  temp_ = path + ".tmp-XXXXXX";
  int fd = mkstemp(temp_.data());
  if (fd < 0 || !(file_ = fdopen(fd, "wb"))) {
    *error = strerror(errno);
    // file_ is still null here, so discard() would not clean up. The error text is taken first
    // because close and unlink can change errno.
    if (fd >= 0) {
      close(fd);
      unlink(temp_.c_str());
    }
    return false;
  }
  // mkstemp creates the file readable by its owner only, and the rename keeps the mode.
  fchmod(fd, 0644);
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ignore_png_message, ignore_png_message);
  info_ = png_ ? png_create_info_struct(png_) : nullptr;
  row_bytes_ = static_cast<size_t>(width) * static_cast<size_t>(channels);
  if (!info_) {
    *error = "out of memory";
    // From here on a failed open leaves the temporary file to the destructor.
    return false;
  }
  png_init_io(png_, file_);
  if (tq_png_start(png_, info_, width, height, channels, dpi)) return true;
  *error = errno ? strerror(errno) : "write error";
  return false;
}

bool tq_png_file::write_rows(const uint8_t *rows, int count, std::string *error) {
  // Cleared so that a nonzero errno afterwards comes from this call; a libpng error that sets none
  // is reported as a plain "write error".
  errno = 0;
  if (write_png_rows(png_, rows, count, row_bytes_)) return true;
  *error = errno ? strerror(errno) : "write error";
  return false;
}

bool tq_png_file::finish(std::string *error) {
  errno = 0;
  bool ended = end_png(png_, info_);
  png_destroy_write_struct(&png_, &info_);
  png_ = nullptr;
  info_ = nullptr;
  // Ownership moves to the local, so discard() has nothing left to do and each path below must
  // close and remove the file itself.
  FILE *file = file_;
  file_ = nullptr;
  // Rows may still sit in the stdio buffer, so a full disk can show up only at this flush or at
  // the close.
  bool closed = fflush(file) == 0 && !ferror(file);
  // fclose stands first in the condition so that it runs even when the flush failed.
  closed = fclose(file) == 0 && closed;
  // The rename comes last and only after a clean end and close, so an earlier picture at the path
  // is never replaced by a partial one.
  if (ended && closed && rename(temp_.c_str(), path_.c_str()) == 0) return true;
  *error = errno ? strerror(errno) : "write error";
  unlink(temp_.c_str());
  return false;
}

bool tq_write_png(const std::string &path, const tq_raster &raster, double dpi, std::string *error) {
  tq_png_file file;
  // When a step fails, the later ones are skipped and the destructor of `file` removes what was
  // written.
  return file.open(path, raster.width, raster.height, raster.channels, dpi, error) &&
         file.write_rows(raster.pixels.data(), raster.height, error) && file.finish(error);
}

bool tq_encode_png(const tq_raster &raster, double dpi, std::string *bytes) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ignore_png_message, ignore_png_message);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  if (ok) {
    // Output is appended: what `bytes` already holds stays in front, and a failure can leave part
    // of a PNG in it.
    png_set_write_fn(png, bytes, append_to_string, flush_nothing);
    size_t row_bytes = static_cast<size_t>(raster.width) * static_cast<size_t>(raster.channels);
    ok = tq_png_start(png, info, raster.width, raster.height, raster.channels, dpi) &&
         write_png_rows(png, raster.pixels.data(), raster.height, row_bytes) && end_png(png, info);
  }
  // Reached on success and failure alike; libpng accepts null structures here.
  png_destroy_write_struct(&png, &info);
  return ok;
}
