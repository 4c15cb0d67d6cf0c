// Entry points of the image decoders: reads the file, picks the decoder by
// type name and guarantees an empty result on failure.
#include "image_decode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "file_read.h"
#include "image_formats.h"

namespace {

// Hands image bytes to the PNG, GIF or JPEG decoder chosen by the given type name, not by the
// content. Images and masks each have an entry point for a path and one for bytes in memory. All
// four run through decode_into, which passes on either a complete image or an error text.
std::string lower_case(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool decode_by_type(const std::string &type, const std::string &bytes, pdf_image_data &out,
                    std::string &error) {
  const std::string name = lower_case(type);
  // False asks for an ordinary image; the mask functions pass true to the same decoder.
  if (name == "png") return pdf_decode_png(bytes, false, out, error);
  if (name == "gif") return pdf_decode_gif(bytes, out, error);
  if (name == "jpeg" || name == "jpg") return pdf_decode_jpeg(bytes, out, error);
  error = "unknown image type '" + type + "'";
  return false;
}

// Runs a decoder into a fresh record and hands it over only when complete.
template <typename Decoder>
bool decode_into(pdf_image_data &out, std::string &error, Decoder decoder) {
  pdf_image_data image;
  // Cleared first so that an empty text after a failure shows that the decoder gave no reason, and
  // the general one is used.
  error.clear();
  out = pdf_image_data{};
  if (!decoder(image)) {
    if (error.empty()) error = "cannot decode image";
    return false;
  }
  out = std::move(image);
  return true;
}

}  // namespace

bool pdf_image_size_ok(std::uint64_t width, std::uint64_t height, std::string &error) {
  if (width == 0 || height == 0) {
    error = "image has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  // Two 32-bit sizes cannot overflow this 64-bit product. 16384 x 16384 is exactly 2^28 and
  // passes; one more column is refused.
  if (width * height > pdf_image_max_pixels) {
    error = "image too large (" + std::to_string(width) + "x" + std::to_string(height) + " pixels)";
    return false;
  }
  return true;
}

// Keeps each index inside the palette: with 4 entries, index 7 becomes 0 and index 3 stays.
void pdf_clamp_indices(std::string &indices, std::size_t palette_entries) {
  for (char &index : indices)
    if (static_cast<unsigned char>(index) >= palette_entries) index = 0;
}

bool pdf_decode_image_bytes(const std::string &type, const std::string &bytes, pdf_image_data &out,
                            std::string &error) {
  return decode_into(out, error,
                     [&](pdf_image_data &image) { return decode_by_type(type, bytes, image, error); });
}

bool pdf_decode_image(const std::string &type, const std::string &path, pdf_image_data &out,
                      std::string &error) {
  return decode_into(out, error, [&](pdf_image_data &image) {
    std::string bytes;
    // A failed read stops here, so its message is kept and no decoder sees partial bytes.
    return pdf_read_file(path, bytes, error) && decode_by_type(type, bytes, image, error);
  });
}

bool pdf_decode_mask_bytes(const std::string &bytes, pdf_image_data &out, std::string &error) {
  return decode_into(out, error,
                     [&](pdf_image_data &image) { return pdf_decode_png(bytes, true, image, error); });
}

bool pdf_decode_mask(const std::string &path, pdf_image_data &out, std::string &error) {
  return decode_into(out, error, [&](pdf_image_data &image) {
    std::string bytes;
    return pdf_read_file(path, bytes, error) && pdf_decode_png(bytes, true, image, error);
  });
}
