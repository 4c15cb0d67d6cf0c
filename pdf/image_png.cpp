// PNG images and masks, decoded with libpng to the samples of a PDF image:
// 8 bits per component (1 bit for a stencil mask), palette kept as indexed,
// alpha or tRNS transparency split out as an 8-bit soft mask.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "image_formats.h"

namespace {

// Everything libpng touches lives here, outside the frame that calls setjmp,
// and is released by the destructor whether decoding succeeded or not.
struct png_session {
  const std::string &bytes;
  std::size_t offset = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = "";

  // Filled by read_png.
  png_uint_32 width = 0, height = 0;
  int color_type = 0;
  int channels = 0;
  int bit_depth = 0;
  bool has_trns = false;
  bool stencil = false;
  std::string pixels;
  std::vector<png_bytep> rows;
  std::string palette;  // RGB triplets
  std::string trns;     // one alpha byte per palette entry, may be shorter

  explicit png_session(const std::string &source) : bytes(source) {}
  ~png_session() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void record_error_and_jump(png_structp png, png_const_charp message) {
  auto *session = static_cast<png_session *>(png_get_error_ptr(png));
  std::snprintf(session->message, sizeof session->message, "%s", message);
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

void read_from_memory(png_structp png, png_bytep destination, png_size_t length) {
  auto *session = static_cast<png_session *>(png_get_io_ptr(png));
  if (session->bytes.size() - session->offset < length) png_error(png, "file is truncated");
  std::memcpy(destination, session->bytes.data() + session->offset, length);
  session->offset += length;
}

// The inflated image data (one filter byte per row) cannot exceed what
// Deflate's best ratio, 1032:1, gets from the whole file. A header that claims
// more comes from a truncated or corrupt file: refusing it before allocating
// keeps a few bytes from claiming gigabytes.
bool data_fits_file(png_session &s, png_size_t source_row_bytes) {
  const std::uint64_t inflated = (std::uint64_t{source_row_bytes} + 1) * s.height;
  return inflated <= 1032 * std::uint64_t{s.bytes.size()} + 65536;
}

// Chooses libpng's transformations: everything to 8 bits per component with
// transparency as an alpha channel, except palette images (kept as one byte
// per index, transparency read from tRNS) and 1-bit stencil masks (kept).
void set_transformations(png_session &s) {
  if (s.bit_depth == 16) png_set_scale_16(s.png);
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
    if (s.bit_depth < 8) png_set_packing(s.png);
  } else if (!s.stencil) {
    if (s.bit_depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (s.has_trns) png_set_tRNS_to_alpha(s.png);
  }
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
}

void keep_palette(png_session &s) {
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(s.png, s.info, &entries, &count) == 0 || count <= 0)
    png_error(s.png, "palette image without palette");
  for (int i = 0; i < count; ++i) {
    const char rgb[3] = {static_cast<char>(entries[i].red), static_cast<char>(entries[i].green),
                         static_cast<char>(entries[i].blue)};
    s.palette.append(rgb, 3);
  }
  png_bytep alpha = nullptr;
  int alpha_count = 0;
  if (png_get_tRNS(s.png, s.info, &alpha, &alpha_count, nullptr) != 0 && alpha)
    s.trns.assign(reinterpret_cast<const char *>(alpha), static_cast<std::size_t>(alpha_count));
}

// All libpng calls happen here. A libpng error jumps back to the setjmp
// below; this frame holds no object with a destructor, and the buffers it
// grows belong to the session, so the jump leaks nothing.
bool read_png(png_session &s, bool as_mask, std::string &error) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s, read_from_memory);
  png_read_info(s.png, s.info);
  int interlace = 0;
  png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bit_depth, &s.color_type, &interlace, nullptr, nullptr);
  if (!pdf_image_size_ok(s.width, s.height, error)) return false;
  if (!data_fits_file(s, png_get_rowbytes(s.png, s.info))) {
    error = "PNG: file too short for its image size (truncated or corrupt)";
    return false;
  }
  s.has_trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
  s.stencil = as_mask && s.color_type == PNG_COLOR_TYPE_GRAY && s.bit_depth == 1 && !s.has_trns;
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) keep_palette(s);
  set_transformations(s);
  s.channels = png_get_channels(s.png, s.info);
  const png_size_t row_bytes = png_get_rowbytes(s.png, s.info);
  s.pixels.assign(row_bytes * s.height, '\0');
  s.rows.resize(s.height);
  for (png_uint_32 y = 0; y < s.height; ++y)
    s.rows[y] = reinterpret_cast<png_bytep>(s.pixels.data()) + y * row_bytes;
  png_read_image(s.png, s.rows.data());
  return true;
}

// Splits interleaved samples into colour (the first `colours` of each pixel)
// and alpha (the last one).
void split_alpha(const std::string &pixels, int colours, std::string &colour, std::string &alpha) {
  const std::size_t stride = static_cast<std::size_t>(colours) + 1;
  const std::size_t count = pixels.size() / stride;
  colour.resize(count * colours);
  alpha.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(&colour[i * colours], &pixels[i * stride], colours);
    alpha[i] = pixels[i * stride + colours];
  }
}

std::string palette_alpha(const png_session &s) {
  std::string alpha(s.pixels.size(), '\xff');
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    const auto index = static_cast<unsigned char>(s.pixels[i]);
    if (index < s.trns.size()) alpha[i] = s.trns[index];
  }
  return alpha;
}

void to_image(png_session &s, pdf_image_data &out) {
  out.bits_per_component = 8;
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
    out.color_space = pdf_color_space::indexed;
    if (!s.trns.empty()) out.alpha = palette_alpha(s);
    pdf_clamp_indices(s.pixels, s.palette.size() / 3);
    out.palette = std::move(s.palette);
    out.data = std::move(s.pixels);
    return;
  }
  const bool has_alpha = s.channels == 2 || s.channels == 4;
  const int colours = has_alpha ? s.channels - 1 : s.channels;
  out.color_space = colours == 1 ? pdf_color_space::gray : pdf_color_space::rgb;
  if (has_alpha)
    split_alpha(s.pixels, colours, out.data, out.alpha);
  else
    out.data = std::move(s.pixels);
}

unsigned char luminance(unsigned char red, unsigned char green, unsigned char blue) {
  return static_cast<unsigned char>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// A soft mask takes the image's alpha when it has one, its grey level
// otherwise: a black-and-white drawing works as a mask with or without an
// alpha channel.
std::string mask_samples(const pdf_image_data &image) {
  if (!image.alpha.empty()) return image.alpha;
  if (image.color_space == pdf_color_space::gray) return image.data;
  std::string grey(image.data.size() / (image.color_space == pdf_color_space::rgb ? 3 : 1), '\0');
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const auto *rgb = reinterpret_cast<const unsigned char *>(
        image.color_space == pdf_color_space::rgb
            ? &image.data[3 * i]
            : &image.palette[3 * static_cast<unsigned char>(image.data[i])]);
    grey[i] = static_cast<char>(luminance(rgb[0], rgb[1], rgb[2]));
  }
  return grey;
}

void to_mask(png_session &s, pdf_image_data &out) {
  out.color_space = pdf_color_space::gray;
  if (s.stencil) {
    out.stencil = true;
    out.bits_per_component = 1;
    out.data = std::move(s.pixels);
    return;
  }
  pdf_image_data image;
  to_image(s, image);
  out.bits_per_component = 8;
  out.data = mask_samples(image);
}

}  // namespace

bool pdf_decode_png(const std::string &bytes, bool as_mask, pdf_image_data &out, std::string &error) {
  png_session s(bytes);
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, record_error_and_jump, ignore_warning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.info) {
    error = "PNG: out of memory";
    return false;
  }
  if (!read_png(s, as_mask, error)) {
    if (error.empty()) error = std::string("PNG: ") + s.message;
    return false;
  }
  out.width = static_cast<int>(s.width);
  out.height = static_cast<int>(s.height);
  if (as_mask)
    to_mask(s, out);
  else
    to_image(s, out);
  return true;
}
