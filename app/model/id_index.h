// Finding records of the model by id without scanning them: an index over a
// vector that the run only appends to (templates as the files are read, text
// definitions as cards are drawn), made at the first lookup and brought up to
// date at each one. Several records may share an id; their positions are
// kept in vector order, so the first one recorded is always found first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "owned_text.h"

struct tq_id_index;
struct tq_id_index_release {
  void operator()(tq_id_index *index) const;
};
// An index owned by the record it serves; null until the first lookup.
using tq_id_index_ptr = std::unique_ptr<tq_id_index, tq_id_index_release>;

// The id of the entry at `position`; absent when the entry has none (it is
// then never found).
using tq_id_of_fn = std::function<tq_optional_text(uint32_t position)>;

constexpr uint32_t TQ_ID_NOT_FOUND = UINT32_MAX;

// Position among the `count` entries of a vector of the first entry at
// `from` or later whose id equals `id` (exact comparison), or
// TQ_ID_NOT_FOUND. *index is made on the first call (when memory is
// exhausted, the entries are scanned instead) and must always be used with
// the same vector, which may have grown since; a shorter one (emptied and
// filled again) is indexed afresh.
uint32_t tq_id_index_find(tq_id_index_ptr *index, size_t count, const tq_id_of_fn &id_of, const char *id,
                          uint32_t from);
