// Zero-filled allocation and the growth rule of the library's blocks.
#include "ymalloc.h"

#include <climits>

#include "foundation_messages.h"

#define YLOG_MODULE_NAME "ymalloc"

void *malloc0(int size) {
  if (size <= 0) {
    YLOG_SAY(kOpMalloc0, kMsgMallocError, size);
    return nullptr;
  }
  void *block = calloc(1, static_cast<size_t>(size));
  if (!block) YLOG_SAY(kOpMalloc0, kMsgMallocError, size);
  return block;
}

uint32_t ymalloc_capacity(uint32_t current, uint64_t needed) {
  if (needed + 1 <= current) return current;
  if (needed + 1 > UINT32_MAX) return 0;
  uint64_t capacity = current > 0 ? current : 1;
  while (capacity < needed + 1) capacity *= 2;
  return capacity > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(capacity);
}

void *ymalloc_slots(uint32_t capacity, uint32_t slot_size) {
  constexpr uint64_t header_size = 2 * sizeof(uint32_t);
  uint64_t bytes = header_size + static_cast<uint64_t>(capacity) * slot_size;
  // malloc0 takes an int; a larger block is refused rather than truncated.
  if (capacity == 0 || bytes > INT_MAX) {
    YLOG_SAY(kOpMalloc0, kMsgMallocErrorLarge, static_cast<unsigned long long>(bytes));
    return nullptr;
  }
  return malloc0(static_cast<int>(bytes));
}
