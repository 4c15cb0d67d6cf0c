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
#include <cstdint>
#include <string_view>
#include <vector>

// A set of texts kept elsewhere, found by their bytes: open addressing in a
// power-of-two table. Every node of a document looks up its name here, so the
// lookup is kept to a hash of a few multiplications and one comparison.
class ydom_text_set {
 public:
  // The kept text equal to `text`, or null.
  const char *find(std::string_view text) const;
  // Adds `kept`, which must not be in the set yet; false when memory ran out.
  bool insert(std::string_view kept);
  void clear();

 private:
  struct slot {
    const char *text;  // null: free
    uint32_t size;
    uint32_t hash;
  };
  static uint32_t hash_of(std::string_view text);
  void place(const slot &entry);

  std::vector<slot> slots_;
  size_t count_ = 0;
};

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
  ydom_text_set shared_;  // copies in the blocks
};
