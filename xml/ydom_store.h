// Storage of one document: its nodes and their strings are carved out of
// large blocks instead of being allocated one by one, and names (and short
// texts such as indentation) are kept once per document however often they
// repeat. A deck of many cards repeats the same few element and attribute
// names hundreds of thousands of times; one allocation per name, value and
// node would cost several times the file's size in allocator overhead alone.
//
// Nothing is released before the whole store: a node removed from its tree,
// or a value replaced, stays in its block until the document is freed.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

class ydom_store {
 public:
  ydom_store() = default;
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

 private:
  char *keep(std::string_view text, bool name);
  char *copy(std::string_view text);

  std::vector<char *> blocks_;
  char *free_ = nullptr;  // unused part of the newest block
  size_t room_ = 0;
  std::unordered_set<std::string_view> shared_;  // views of copies in the blocks
};
