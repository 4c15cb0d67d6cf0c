// What the data readers share: the byte order mark, UTF-8 checks and the
// warnings about a row, which name the file and its line.
#include "data_text.h"

namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte
// that cannot start one, and the smallest allowed second byte for it.
int sequence_length(unsigned char lead, unsigned char *low, unsigned char *high) {
  *low = 0x80;
  *high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) *low = 0xA0;   // no overlong form
    if (lead == 0xED) *high = 0x9F;  // no surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) *low = 0x90;
    if (lead == 0xF4) *high = 0x8F;  // nothing above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::string_view tq_data_skip_bom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

size_t tq_data_utf8_sequence(std::string_view text, size_t at) {
  unsigned char low, high;
  int length = sequence_length(static_cast<unsigned char>(text[at]), &low, &high);
  if (length == 0 || at + length > text.size()) return 0;
  for (int k = 1; k < length; ++k) {
    unsigned char c = static_cast<unsigned char>(text[at + k]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

bool tq_data_is_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t length = tq_data_utf8_sequence(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}
