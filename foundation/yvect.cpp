// Pointer vector: capacity and count sit in the two words before slot 0, and
// the slot after the last element always holds null.
#include "yvect.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "ymalloc.h"

namespace {

// Most vectors of a run hold a handful of elements; larger ones double.
constexpr uint32_t initial_capacity = 8;

struct yvect_header {
  uint32_t capacity;
  uint32_t count;
};

yvect_header *header_of(yvect_t v) {
  return reinterpret_cast<yvect_header *>(v) - 1;
}

yvect_t yvect_alloc(uint32_t capacity) {
  auto *header = static_cast<yvect_header *>(ymalloc_slots(capacity, sizeof(void *)));
  if (!header) return nullptr;
  header->capacity = capacity;
  return reinterpret_cast<yvect_t>(header + 1);
}

// Makes room for `needed` elements plus the terminator, moving the vector to
// a larger block when it is full. The vector is untouched on failure.
bool yvect_reserve(yvect_t *v, uint64_t needed) {
  yvect_header *header = header_of(*v);
  if (needed + 1 <= header->capacity) return true;
  uint32_t capacity = ymalloc_capacity(header->capacity, needed);
  yvect_t grown = yvect_alloc(capacity);
  if (!grown) return false;
  memcpy(grown, *v, (header->count + 1) * sizeof(void *));
  header_of(grown)->count = header->count;
  free(header);
  *v = grown;
  return true;
}

void yvect_set_count(yvect_t v, uint32_t count) {
  header_of(v)->count = count;
  v[count] = nullptr;
}

}  // namespace

yvect_t yvect_new(void) {
  return yvect_alloc(initial_capacity);
}

void yvect_free(yvect_t *v, void (*fn)(void *element, void *user), void *user) {
  if (!v || !*v) return;
  if (fn) {
    for (uint32_t i = 0; i < yvect_count(*v); i++) fn((*v)[i], user);
  }
  free(header_of(*v));
  *v = nullptr;
}

uint32_t yvect_count(yvect_t v) {
  return v ? header_of(v)->count : 0;
}

bool yvect_append(yvect_t *v, void *p) {
  if (!v || !*v) return false;
  return yvect_append_array(v, &p, 1);
}

bool yvect_prepend(yvect_t *v, void *p) {
  if (!v || !*v) return false;
  uint32_t count = yvect_count(*v);
  if (!yvect_reserve(v, static_cast<uint64_t>(count) + 1)) return false;
  memmove(*v + 1, *v, (count + 1) * sizeof(void *));
  (*v)[0] = p;
  header_of(*v)->count = count + 1;
  return true;
}

bool yvect_concat(yvect_t *v, yvect_t w) {
  if (!w) return true;
  return yvect_append_array(v, w, yvect_count(w));
}

bool yvect_append_array(yvect_t *v, void **array, uint32_t n) {
  if (!v || !*v || !array || n == 0) return true;
  // A vector concatenated onto itself: growth frees the old block, so the
  // elements are then read from the new one.
  bool from_itself = array == *v;
  uint32_t count = yvect_count(*v);
  if (!yvect_reserve(v, static_cast<uint64_t>(count) + n)) return false;
  memmove(*v + count, from_itself ? *v : array, n * sizeof(void *));
  yvect_set_count(*v, count + n);
  return true;
}

yvect_t yvect_dup(yvect_t v) {
  if (!v) return nullptr;
  yvect_t copy = yvect_alloc(header_of(v)->capacity);
  if (!copy) return nullptr;
  memcpy(copy, v, (yvect_count(v) + 1) * sizeof(void *));
  header_of(copy)->count = yvect_count(v);
  return copy;
}

yvect_t yvect_dup_concat(yvect_t v, yvect_t w) {
  yvect_t copy = yvect_dup(v);
  if (copy && !yvect_concat(&copy, w)) yvect_free(&copy, nullptr, nullptr);
  return copy;
}

void *yvect_shift(yvect_t v) {
  return yvect_remove_at(v, 0);
}

void *yvect_pop(yvect_t v) {
  uint32_t count = yvect_count(v);
  if (count == 0) return nullptr;
  void *last = v[count - 1];
  yvect_set_count(v, count - 1);
  return last;
}

void *yvect_remove_at(yvect_t v, uint32_t i) {
  uint32_t count = yvect_count(v);
  if (i >= count) return nullptr;
  void *removed = v[i];
  memmove(v + i, v + i + 1, (count - i) * sizeof(void *));
  header_of(v)->count = count - 1;
  return removed;
}

void yvect_unique(yvect_t v) {
  uint32_t count = yvect_count(v);
  std::unordered_set<void *> seen;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; i++) {
    if (seen.insert(v[i]).second) v[kept++] = v[i];
  }
  if (v) yvect_set_count(v, kept);
}

void yvect_sort(yvect_t v, int (*cmp)(const void *, const void *)) {
  if (!v || !cmp) return;
  qsort(v, yvect_count(v), sizeof(void *), cmp);
}
