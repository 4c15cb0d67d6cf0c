// Zero-filled allocation: the one allocation entry of the program.
#pragma once

#include <cstdint>
#include <cstdlib>

// Returns `size` zeroed bytes, or null (logged at ERR) when size <= 0 or
// memory is exhausted. Release the block with free().
void *malloc0(int size);

// Growth rule shared by vectors and strings: the capacity (in slots, the
// terminator included) of a block that must hold `needed` slots before its
// terminator. `current` is kept while needed + 1 fits in it; otherwise it is
// doubled until needed + 1 fits, so a block that grows one slot at a time is
// copied O(log n) times and never holds more than twice what it needs.
// Returns 0 when needed + 1 does not fit 32 bits.
uint32_t ymalloc_capacity(uint32_t current, uint64_t needed);

// Zeroed block of an 8-byte header followed by `capacity` slots of
// `slot_size` bytes, or null (logged at ERR) when it cannot be allocated.
void *ymalloc_slots(uint32_t capacity, uint32_t slot_size);
