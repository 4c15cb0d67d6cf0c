// Flate (zlib format) compression of stream data, done by the layer itself so
// that QPDF writes the already-filtered data unchanged.
#pragma once

#include <string>
#include <string_view>

// zlib-wrapped deflate data of `data`, as /FlateDecode expects.
std::string pdf_deflate(std::string_view data);

// pdf_deflate that remembers the last few contents it compressed: documents
// often repeat a page's content a page or two later (every back page of a
// deck alike), and the same input gives the same output.
class pdf_deflate_memo {
 public:
  // The compressed form of `data`, valid until the next call.
  const std::string &deflate(std::string_view data);

 private:
  struct entry {
    std::string data;
    std::string compressed;
  };
  static constexpr std::size_t kEntries = 2;
  // Larger contents are compressed every time rather than kept.
  static constexpr std::size_t kLargestKept = 1 << 20;
  entry entries_[kEntries];
  std::size_t next_ = 0;  // the entry the next new content replaces
  std::string uncached_;
};
