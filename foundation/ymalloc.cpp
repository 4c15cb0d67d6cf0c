// Zero-filled allocation and the growth rule of the library's blocks.
#include "ymalloc.h"

#include <climits>

#include "ylog.h"

#define YLOG_MODULE_NAME "ymalloc"

void *malloc0(int size) {
  if (size <= 0) {
    YLOG(ERR, "Malloc error - size=%d", size);
    return nullptr;
  }
  void *block = calloc(1, static_cast<size_t>(size));
  if (!block) YLOG(ERR, "Malloc error - size=%d", size);
  return block;
}

uint32_t ymalloc_capacity(uint32_t current, uint64_t needed) {
  if (needed + 1 <= current) return current;
  uint64_t step = needed <= 65535 ? 4096 : needed <= 1048575 ? 65536 : 1048576;
  uint64_t capacity = step * ((needed + 1) / step + 1);
  return capacity > UINT32_MAX ? 0 : static_cast<uint32_t>(capacity);
}

void *ymalloc_slots(uint32_t capacity, uint32_t slot_size) {
  constexpr uint64_t header_size = 2 * sizeof(uint32_t);
  uint64_t bytes = header_size + static_cast<uint64_t>(capacity) * slot_size;
  // malloc0 takes an int; a larger block is refused rather than truncated.
  if (capacity == 0 || bytes > INT_MAX) {
    YLOG_AS("malloc0", ERR, "Malloc error - size=%llu", static_cast<unsigned long long>(bytes));
    return nullptr;
  }
  return malloc0(static_cast<int>(bytes));
}
