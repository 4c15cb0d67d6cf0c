// JPEG images are embedded as they are (DCTDecode); only the header is read,
// with libjpeg, for the size, the colour space and the Adobe CMYK inversion,
// after a walk over the markers has checked that the file is whole.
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

constexpr unsigned char marker_start = 0xFF;
constexpr unsigned char start_of_image = 0xD8;
constexpr unsigned char end_of_image = 0xD9;
constexpr unsigned char start_of_scan = 0xDA;

// Markers that stand alone, without a length: TEM and the restarts.
bool is_standalone(unsigned char code) {
  return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

bool structure_fails(std::string &error, const char *what) {
  error = std::string("JPEG: ") + what;
  return false;
}

// The end of the entropy-coded data of a scan starting at `pos`: the next
// marker that is neither a stuffed zero (FF 00) nor a restart; npos when the
// data runs to the end of the file.
std::size_t scan_end(const std::string &bytes, std::size_t pos) {
  const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
  for (; pos + 1 < bytes.size(); ++pos) {
    if (data[pos] != marker_start) continue;
    unsigned char next = data[pos + 1];
    if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return pos;
  }
  return std::string::npos;
}

// The marker structure up to the end of the image: SOI, the segments, each
// scan with its data, then EOI. The data is embedded as it stands, so a file
// cut short anywhere would reach the reader of the PDF as a broken image.
bool check_structure(const std::string &bytes, std::string &error) {
  const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
  const std::size_t size = bytes.size();
  if (size < 2 || data[0] != marker_start || data[1] != start_of_image)
    return structure_fails(error, "no start of image marker");
  bool scanned = false;
  for (std::size_t pos = 2;;) {
    if (pos >= size) return structure_fails(error, "file ends before the end of image marker (truncated)");
    if (data[pos] != marker_start) return structure_fails(error, "corrupt marker structure");
    while (pos < size && data[pos] == marker_start) ++pos;  // fill bytes
    if (pos >= size) continue;
    const unsigned char code = data[pos++];
    if (code == end_of_image)
      return scanned || structure_fails(error, "no scan before the end of image marker");
    if (is_standalone(code)) continue;
    if (code == 0x00 || code == start_of_image) return structure_fails(error, "corrupt marker structure");
    if (pos + 2 > size) {
      pos = size;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(data[pos]) << 8 | data[pos + 1];
    if (length < 2) return structure_fails(error, "corrupt segment length");
    pos = length > size - pos ? size : pos + length;
    if (code != start_of_scan || pos >= size) continue;
    scanned = true;
    pos = scan_end(bytes, pos);
    if (pos == std::string::npos) pos = size;
  }
}

}  // namespace

bool pdf_decode_jpeg(const std::string &bytes, pdf_image_data &out, std::string &error) {
  jpeg_decompress_struct info{};
  jpeg_error_trap trap{};
  bool ok = check_structure(bytes, error);
  if (ok && !read_jpeg_header(info, trap, bytes)) {
    error = std::string("JPEG: ") + trap.message;
    ok = false;
  }
  if (ok) ok = describe_jpeg(info, out, error);
  jpeg_destroy_decompress(&info);
  if (ok) out.data = bytes;
  return ok;
}
