// Finding records of the model by id without scanning them: an index over a
// vector that the run only appends to (templates as the files are read, text
// definitions as cards are drawn), made at the first lookup and brought up to
// date at each one. Several records may share an id; their positions are
// kept in vector order, so the first one recorded is always found first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct tq_id_index;

// Sets *id to the id of the entry at `position`; false when the entry has
// none (it is then never found).
using tq_id_of_fn = std::function<bool(uint32_t position, std::string *id)>;

constexpr uint32_t TQ_ID_NOT_FOUND = UINT32_MAX;

// Position among the `count` entries of a vector of the first entry at
// `from` or later whose id equals `id` (exact comparison), or
// TQ_ID_NOT_FOUND. *index is made on the first call (when memory is
// exhausted, the entries are scanned instead) and must always be used with
// the same vector, which may have grown since; a shorter one (emptied and
// filled again) is indexed afresh.
uint32_t tq_id_index_find(tq_id_index **index, size_t count, const tq_id_of_fn &id_of, const char *id,
                          uint32_t from);
void tq_id_index_free(tq_id_index **index);
