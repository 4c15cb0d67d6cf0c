// Storage of one document: its nodes and their strings are carved out of
// large blocks instead of being allocated one by one, and names (and short
// texts such as indentation) are kept once per document however often they
// repeat. A deck of many cards repeats the same few element and attribute
// names hundreds of thousands of times; one allocation per name, value and
// node would cost several times the file's size in allocator overhead alone.
//
// Nothing is released before the whole store (or its reset): a node removed
// from its tree, or a value replaced, stays in its block until the document
// is freed.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

class ydom_store {
 public:
  // Blocks of `block_size` bytes: a store for the content of one element is
  // better served by small ones.
  // `names`, when given, is the store of the whole document: names are kept
  // there, once, and short texts already there are shared rather than
  // copied, so a store for the content of one element keeps no table of
  // its own.
  explicit ydom_store(size_t block_size = kDefaultBlockSize, ydom_store *names = nullptr);
  ~ydom_store();
  ydom_store(const ydom_store &) = delete;
  ydom_store &operator=(const ydom_store &) = delete;

  // `size` zeroed bytes aligned for any node field; null when memory runs out.
  void *allocate(size_t size);
  // A null-terminated copy of `text` kept by the store; null for a null text
  // or when memory runs out. Short or blank texts are shared, and so are all
  // names: equal texts may give the same pointer, so stored strings are never
  // changed in place.
  char *keep(const char *text) { return text ? keep(std::string_view(text), false) : nullptr; }
  char *keep_name(const char *text) { return text ? keep(std::string_view(text), true) : nullptr; }
  // Releases everything given out; one block is kept for the next use.
  void reset();

  // Large enough for the allocator to map each block on its own, away from
  // the small short-lived allocations of reading.
  static constexpr size_t kDefaultBlockSize = 256 * 1024;

 private:
  char *keep(std::string_view text, bool name);
  char *copy(std::string_view text);

  size_t block_size_;
  ydom_store *names_;
  std::vector<char *> blocks_;      // of block_size_ bytes
  std::vector<char *> own_blocks_;  // one large request each
  char *free_ = nullptr;            // unused part of the newest block
  size_t room_ = 0;
  std::unordered_set<std::string_view> shared_;  // views of copies in the blocks
};
