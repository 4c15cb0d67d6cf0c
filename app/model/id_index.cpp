// Index of records by id: for each id, the positions of its records in
// ascending order.
#include "id_index.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

// Maps each id to the positions of its records, so a lookup is one hash access and a binary
// search. Every lookup first reads the ids of the entries appended since the previous one, which
// the stored count marks off; if the index cannot be allocated, the entries are scanned instead.
struct tq_id_index {
  std::unordered_map<std::string, std::vector<uint32_t>> positions;
  uint32_t indexed = 0;  // entries [0, indexed) are in `positions`
};

namespace {

// Adds the entries appended since the last lookup.
void catch_up(tq_id_index *index, uint32_t count, const tq_id_of_fn &id_of) {
  if (count < index->indexed) {
    index->positions.clear();
    index->indexed = 0;
  }
  for (; index->indexed < count; ++index->indexed) {
    // Positions are pushed in rising order, which the binary search in tq_id_index_find relies on.
    if (tq_optional_text id = id_of(index->indexed)) index->positions[*id].push_back(index->indexed);
  }
}

uint32_t scan(uint32_t count, const tq_id_of_fn &id_of, const char *id, uint32_t from) {
  for (uint32_t i = from; i < count; ++i) {
    // An absent id equals no text, so such entries are passed over.
    if (id_of(i) == id) return i;
  }
  return TQ_ID_NOT_FOUND;
}

}  // namespace

void tq_id_index_release::operator()(tq_id_index *index) const {
  delete index;
}

uint32_t tq_id_index_find(tq_id_index_ptr *index, size_t count, const tq_id_of_fn &id_of, const char *id,
                          uint32_t from) {
  if (!id) return TQ_ID_NOT_FOUND;
  auto entries = static_cast<uint32_t>(count);
  if (!*index) index->reset(new (std::nothrow) tq_id_index);
  if (!*index) return scan(entries, id_of, id, from);
  catch_up(index->get(), entries, id_of);
  auto found = (*index)->positions.find(id);
  if (found == (*index)->positions.end()) return TQ_ID_NOT_FOUND;
  const std::vector<uint32_t> &positions = found->second;
  // With positions 2, 5 and 9, `from` 3 gives 5 and `from` 10 gives TQ_ID_NOT_FOUND.
  auto next = std::lower_bound(positions.begin(), positions.end(), from);
  return next == positions.end() ? TQ_ID_NOT_FOUND : *next;
}
