// Pointer vector: a growable array of untyped pointers whose capacity and
// count live in front of slot 0, so the vector indexes like a plain array and
// is always followed by a null slot.
#pragma once

#include <cstdint>

typedef void **yvect_t;

yvect_t yvect_new(void);
// Calls fn(element, user) on each element (when fn is set), frees the block
// and nulls the caller's variable.
void yvect_free(yvect_t *v, void (*fn)(void *element, void *user), void *user);
uint32_t yvect_count(yvect_t v);
// The growing operations return false when memory runs out (or, except for
// adding nothing, when `v` is null or holds no vector).
bool yvect_append(yvect_t *v, void *p);
bool yvect_prepend(yvect_t *v, void *p);
bool yvect_concat(yvect_t *v, yvect_t w);
bool yvect_append_array(yvect_t *v, void **array, uint32_t n);
yvect_t yvect_dup(yvect_t v);
yvect_t yvect_dup_concat(yvect_t v, yvect_t w);
void *yvect_shift(yvect_t v);
void *yvect_pop(yvect_t v);
void *yvect_remove_at(yvect_t v, uint32_t i);
void yvect_unique(yvect_t v);
void yvect_sort(yvect_t v, int (*cmp)(const void *, const void *));
