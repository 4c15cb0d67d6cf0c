// Block storage and shared strings of a document.
#include "ydom_store.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define YDOM_STORE_RED_ZONES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YDOM_STORE_RED_ZONES 1
#endif
#endif
#ifdef YDOM_STORE_RED_ZONES
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t kAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
// Texts up to this length, and blank texts (indentation between elements),
// repeat enough to be worth sharing.
constexpr size_t kShortText = 8;

// In address-sanitized builds each piece of a block is followed by poisoned
// bytes, as many as an attribute's short record lacks of a whole node, so
// that a read past a short record or a string is reported instead of landing
// in the next piece. Other builds pack the pieces.
#ifdef YDOM_STORE_RED_ZONES
constexpr size_t kRedZone = 32;
void poison(char *start, size_t size) {
  ASAN_POISON_MEMORY_REGION(start, size);
}
void unpoison(char *start, size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(start, size);
}
#else
constexpr size_t kRedZone = 0;
void poison(char *, size_t) {}
void unpoison(char *, size_t) {}
#endif

size_t aligned(size_t size) {
  return (size + kAlign - 1) & ~(kAlign - 1);
}

bool is_blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

}  // namespace

ydom_store::ydom_store(size_t block_size, ydom_store *names)
    : block_size_(aligned(block_size < 64 ? 64 : block_size)), names_(names) {}

ydom_store::~ydom_store() {
  for (char *block : blocks_) free(block);
  for (char *block : own_blocks_) free(block);
}

void ydom_store::reset() {
  shared_.clear();
  for (char *block : own_blocks_) free(block);
  own_blocks_.clear();
  if (blocks_.empty()) return;
  // The newest block is kept, zeroed again where it was used.
  char *kept = blocks_.back();
  blocks_.pop_back();
  for (char *block : blocks_) free(block);
  blocks_.assign(1, kept);
  unpoison(kept, block_size_);
  memset(kept, 0, block_size_ - room_);
  free_ = kept;
  room_ = block_size_;
}

void *ydom_store::allocate(size_t size) {
  size = aligned(size == 0 ? 1 : size);
  // A request above a quarter block gets a block of its own, so that a long
  // text does not leave most of a block unused.
  if (size > block_size_ / 4) {
    void *own = calloc(1, size);
    if (!own) return nullptr;
    try {
      own_blocks_.push_back(static_cast<char *>(own));
    } catch (const std::bad_alloc &) {
      free(own);
      return nullptr;
    }
    return own;
  }
  size_t used = size + kRedZone;
  if (used > room_) {
    auto *block = static_cast<char *>(calloc(1, block_size_));
    if (!block) return nullptr;
    try {
      blocks_.push_back(block);
    } catch (const std::bad_alloc &) {
      free(block);
      return nullptr;
    }
    free_ = block;
    room_ = block_size_;
  }
  char *result = free_;
  free_ += used;
  room_ -= used;
  poison(result + size, kRedZone);
  return result;
}

char *ydom_store::copy(std::string_view text) {
  auto *result = static_cast<char *>(allocate(text.size() + 1));
  if (result && !text.empty()) memcpy(result, text.data(), text.size());
  return result;  // the terminator is already zero
}

char *ydom_store::keep(std::string_view text, bool name) {
  if (!name && text.size() > kShortText && !is_blank(text)) return copy(text);
  if (names_ && name) return names_->keep(text, true);
  if (names_) {
    const char *found = names_->shared_.find(text);
    return found ? const_cast<char *>(found) : copy(text);
  }
  if (const char *found = shared_.find(text)) return const_cast<char *>(found);
  char *result = copy(text);
  // When the set cannot grow, the copy is still good, only not shared.
  if (result) shared_.insert(std::string_view(result, text.size()));
  return result;
}

uint32_t ydom_text_set::hash_of(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    memcpy(&word, text.data() + i, 8);
    hash = (hash ^ word) * kMultiplier;
  }
  uint64_t tail = 0;
  for (size_t shift = 0; i < text.size(); i++, shift += 8)
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << shift;
  hash = (hash ^ tail) * kMultiplier;
  return static_cast<uint32_t>(hash >> 32);
}

const char *ydom_text_set::find(std::string_view text) const {
  if (slots_.empty()) return nullptr;
  uint32_t hash = hash_of(text);
  size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const slot &entry = slots_[i];
    if (!entry.text) return nullptr;
    if (entry.hash == hash && entry.size == text.size() && memcmp(entry.text, text.data(), text.size()) == 0)
      return entry.text;
  }
}

void ydom_text_set::place(const slot &entry) {
  size_t mask = slots_.size() - 1;
  size_t i = entry.hash & mask;
  while (slots_[i].text) i = (i + 1) & mask;
  slots_[i] = entry;
}

bool ydom_text_set::insert(std::string_view kept) {
  if (kept.size() > UINT32_MAX) return false;
  // At most half full, so that probes stay short and one slot is always free.
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<slot> old;
    try {
      old.assign(slots_.empty() ? 64 : 2 * slots_.size(), slot{nullptr, 0, 0});
    } catch (const std::bad_alloc &) {
      return false;
    }
    old.swap(slots_);
    for (const slot &entry : old)
      if (entry.text) place(entry);
  }
  place({kept.data(), static_cast<uint32_t>(kept.size()), hash_of(kept)});
  count_++;
  return true;
}

void ydom_text_set::clear() {
  slots_.clear();
  count_ = 0;
}
