// JPEG images are embedded as they are (DCTDecode); only the header is read,
// with libjpeg, for the size, the colour space and the Adobe CMYK inversion.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h uses size_t and FILE without including their headers.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "image_formats.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the setjmp in read_jpeg_header.
struct jpeg_error_trap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jump_on_error(j_common_ptr info) {
  auto *trap = reinterpret_cast<jpeg_error_trap *>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

// Corrupt-data warnings do not matter here: the data is not decoded.
void ignore_message(j_common_ptr) {}

// All libjpeg calls happen here, between setjmp and the return: this frame
// holds no object with a destructor, so the jump skips no clean-up.
bool read_jpeg_header(jpeg_decompress_struct &info, jpeg_error_trap &trap, const std::string &bytes) {
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = jump_on_error;
  trap.manager.output_message = ignore_message;
  trap.message[0] = '\0';
  if (setjmp(trap.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  return true;
}

bool set_color_space(const jpeg_decompress_struct &info, pdf_image_data &out, std::string &error) {
  switch (info.num_components) {
    case 1:
      out.color_space = pdf_color_space::gray;
      return true;
    case 3:
      out.color_space = pdf_color_space::rgb;
      return true;
    case 4:
      out.color_space = pdf_color_space::cmyk;
      // Adobe applications write CMYK JPEGs with inverted ink values and mark
      // them with an APP14 "Adobe" segment.
      out.adobe_inverted = info.saw_Adobe_marker;
      return true;
    default:
      error = "JPEG: unsupported number of components (" + std::to_string(info.num_components) + ")";
      return false;
  }
}

bool describe_jpeg(const jpeg_decompress_struct &info, pdf_image_data &out, std::string &error) {
  if (info.data_precision != 8) {
    error = "JPEG: unsupported sample precision (" + std::to_string(info.data_precision) + " bits)";
    return false;
  }
  if (!pdf_image_size_ok(info.image_width, info.image_height, error)) return false;
  out.width = static_cast<int>(info.image_width);
  out.height = static_cast<int>(info.image_height);
  out.bits_per_component = 8;
  out.dct = true;
  return set_color_space(info, out, error);
}

}  // namespace

bool pdf_decode_jpeg(const std::string &bytes, pdf_image_data &out, std::string &error) {
  jpeg_decompress_struct info{};
  jpeg_error_trap trap{};
  bool ok = read_jpeg_header(info, trap, bytes);
  if (!ok) error = std::string("JPEG: ") + trap.message;
  if (ok) ok = describe_jpeg(info, out, error);
  jpeg_destroy_decompress(&info);
  if (ok) out.data = bytes;
  return ok;
}
