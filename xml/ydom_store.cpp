// Block storage and shared strings of a document.
#include "ydom_store.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
// Texts up to this length, and blank texts (indentation between elements),
// repeat enough to be worth sharing.
constexpr size_t kShortText = 8;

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
  if (size > room_) {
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
  void *result = free_;
  free_ += size;
  room_ -= size;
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
    auto found = names_->shared_.find(text);
    return found != names_->shared_.end() ? const_cast<char *>(found->data()) : copy(text);
  }
  auto found = shared_.find(text);
  if (found != shared_.end()) return const_cast<char *>(found->data());
  char *result = copy(text);
  if (!result) return nullptr;
  try {
    shared_.insert(std::string_view(result, text.size()));
  } catch (const std::bad_alloc &) {
    // Still a good copy, only not shared.
  }
  return result;
}
