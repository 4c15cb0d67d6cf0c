// Preview tokens: read from getrandom(2), compared in constant time.
#include "access_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr size_t kTokenBytes = 16;  // 128 bits

// Fills `bytes` from the kernel's random source, retrying when a signal
// interrupts the call. False when the source fails.
bool random_bytes(uint8_t *bytes, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    ssize_t got = getrandom(bytes + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

std::string tq_new_access_token() {
  uint8_t bytes[kTokenBytes];
  if (!random_bytes(bytes, sizeof bytes)) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (uint8_t byte : bytes) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 15];
  }
  return token;
}

bool tq_token_matches(std::string_view token, std::string_view given) {
  if (token.empty() || given.size() != token.size()) return false;
  // Every character is compared whatever the others gave; the length of a
  // token is no secret.
  unsigned difference = 0;
  for (size_t i = 0; i < token.size(); ++i)
    difference |= static_cast<unsigned char>(token[i]) ^ static_cast<unsigned char>(given[i]);
  return difference == 0;
}
