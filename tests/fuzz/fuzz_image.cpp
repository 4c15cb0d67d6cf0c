// libFuzzer target for the image decoders. The first input byte picks the
// decoder (PNG image, PNG mask, GIF, JPEG); the rest is the file contents.
// Not part of the CMake build: see README.md in this folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  pdf_image_data image;
  std::string error;
  bool ok = false;
  switch (data[0] % 4) {
    case 0:
      ok = pdf_decode_image_bytes("png", bytes, image, error);
      break;
    case 1:
      ok = pdf_decode_mask_bytes(bytes, image, error);
      break;
    case 2:
      ok = pdf_decode_image_bytes("gif", bytes, image, error);
      break;
    default:
      ok = pdf_decode_image_bytes("jpeg", bytes, image, error);
      break;
  }
  // A result is either a complete image or an explained failure.
  if (ok == error.empty()) return 0;
  __builtin_trap();
}
