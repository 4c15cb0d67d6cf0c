// libdeflate-based Flate compression.
#include "flate.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// Level 6 matches zlib's default ratio; libdeflate reaches it much faster.
constexpr int kLevel = 6;

struct compressor_deleter {
  void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

libdeflate_compressor *shared_compressor() {
  // One per thread: the layer is single-threaded per handle, but tests may
  // run handles on several threads.
  thread_local std::unique_ptr<libdeflate_compressor, compressor_deleter> compressor(
      libdeflate_alloc_compressor(kLevel));
  if (!compressor) throw std::bad_alloc();
  return compressor.get();
}

}  // namespace

std::string pdf_deflate(std::string_view data) {
  libdeflate_compressor *compressor = shared_compressor();
  // Compressed into a reused scratch buffer, then copied at its exact size:
  // one allocation per stream and no zero-filling of the bound.
  thread_local std::vector<char> scratch;
  scratch.resize(std::max(scratch.size(), libdeflate_zlib_compress_bound(compressor, data.size())));
  std::size_t size =
      libdeflate_zlib_compress(compressor, data.data(), data.size(), scratch.data(), scratch.size());
  if (size == 0) throw std::bad_alloc();  // cannot happen with the bound's size
  return std::string(scratch.data(), size);
}

const std::string &pdf_deflate_memo::deflate(std::string_view data) {
  for (const entry &kept : entries_)
    if (!kept.compressed.empty() && kept.data == data) return kept.compressed;
  if (data.size() > kLargestKept) {
    uncached_ = pdf_deflate(data);
    return uncached_;
  }
  entry &slot = entries_[next_];
  next_ = (next_ + 1) % kEntries;
  slot.data.assign(data);
  slot.compressed = pdf_deflate(data);
  return slot.compressed;
}
