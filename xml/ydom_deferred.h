// Elements whose content stays in the file: where each one's content lies,
// the file kept open to read it back, and the storage of what is loaded.
// Shared by the builder (ydom.cpp), which records and loads the content, and
// the tree modules, which release it with the document.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "ydom.h"
#include "ydom_store.h"
#include "yxml_encoding.h"

// A checksum of a byte sequence that does not depend on how the sequence is
// cut into pieces: four lanes take a 64-bit word each per step of 32 bytes,
// FNV-1a style, so that the lanes are computed side by side; the bytes of an
// unfinished step wait for the next piece.
class ydom_checksum {
 public:
  void add(const unsigned char *bytes, size_t size);
  uint64_t value() const;

 private:
  static constexpr size_t kStep = 32;
  void step(const unsigned char *bytes);

  uint64_t lanes_[4] = {kBasis, kBasis, kBasis, kBasis};
  uint64_t count_ = 0;
  unsigned char waiting_[kStep] = {};
  size_t waiting_size_ = 0;
  static constexpr uint64_t kBasis = 14695981039346656037ull;
};

// Where the content of one deferred element lies in the file, and how to read
// it back as the first read did.
struct ydom_deferred_content {
  long long offset;                    // the byte after the element's start tag
  long long size;                      // up to and including its end tag, or to the end of the file
  int line;                            // line of the first byte
  yxml_encoding encoding;              // of the texts there, from the declaration before it
  uint64_t checksum;                   // of those bytes when they were first read
  std::unique_ptr<ydom_store> loaded;  // the content's nodes while loaded
};

// The deferred elements of one document and its file.
class ydom_deferred_file {
 public:
  // Takes over `file`, opened on `path`.
  ydom_deferred_file(FILE *file, const char *path) : file_(file), path_(path) {}
  ~ydom_deferred_file();
  ydom_deferred_file(const ydom_deferred_file &) = delete;
  ydom_deferred_file &operator=(const ydom_deferred_file &) = delete;

  // Records `element`; false when memory ran out.
  bool add(const ydom_node_t *element, ydom_deferred_content content);
  // The record of `element`, or null when its content is in the tree.
  ydom_deferred_content *find(const ydom_node_t *element);
  // The bytes of `content` as they are in the file now; null, after an ERR
  // naming the file and `element`, when they cannot be read or are no longer
  // those first read. Valid until the next call.
  const std::string *read(const ydom_node_t *element, const ydom_deferred_content &content);

 private:
  FILE *file_;
  std::string path_;
  std::unordered_map<const ydom_node_t *, ydom_deferred_content> elements_;
  std::string buffer_;
};

// The deferred elements of the document that `node` belongs to, or null.
ydom_deferred_file *ydom_deferred_of(const ydom_node_t *node);
// True for a deferred element whose content is not loaded.
bool ydom_content_is_out(const ydom_node_t *node);
// Gives the document whose node is `root` its deferred elements (taken over).
void ydom_set_deferred(ydom_node_t *root, ydom_deferred_file *deferred);
