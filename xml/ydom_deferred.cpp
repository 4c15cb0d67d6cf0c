// Records of deferred elements and the reading back of their bytes.
#include "ydom_deferred.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "ylog.h"

#define YLOG_MODULE_NAME "ydom"

namespace {

constexpr uint64_t kPrime = 1099511628211ull;

}  // namespace

void ydom_checksum::add(const unsigned char *bytes, size_t size) {
  size_t i = 0;
  for (; i < size && (count_ & 3) != 0; i++, count_++)
    lanes_[count_ & 3] = (lanes_[count_ & 3] ^ bytes[i]) * kPrime;
  for (; i + 4 <= size; i += 4, count_ += 4) {
    lanes_[0] = (lanes_[0] ^ bytes[i]) * kPrime;
    lanes_[1] = (lanes_[1] ^ bytes[i + 1]) * kPrime;
    lanes_[2] = (lanes_[2] ^ bytes[i + 2]) * kPrime;
    lanes_[3] = (lanes_[3] ^ bytes[i + 3]) * kPrime;
  }
  for (; i < size; i++, count_++) lanes_[count_ & 3] = (lanes_[count_ & 3] ^ bytes[i]) * kPrime;
}

uint64_t ydom_checksum::value() const {
  uint64_t value = count_;
  for (uint64_t lane : lanes_) value = (value ^ lane) * kPrime;
  return value;
}

ydom_deferred_file::~ydom_deferred_file() {
  if (file_) fclose(file_);
}

bool ydom_deferred_file::add(const ydom_node_t *element, ydom_deferred_content content) {
  try {
    elements_.insert_or_assign(element, std::move(content));
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}

ydom_deferred_content *ydom_deferred_file::find(const ydom_node_t *element) {
  auto found = elements_.find(element);
  return found == elements_.end() ? nullptr : &found->second;
}

const std::string *ydom_deferred_file::read(const ydom_node_t *element,
                                            const ydom_deferred_content &content) {
  try {
    buffer_.resize(static_cast<size_t>(content.size));
  } catch (const std::bad_alloc &) {
    YLOG_AS("ydom_node_load", ERR, "Unable to allocate memory");
    return nullptr;
  }
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t got = pread(fileno(file_), buffer_.data() + done, buffer_.size() - done,
                        static_cast<off_t>(content.offset + static_cast<long long>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  ydom_checksum checksum;
  checksum.add(reinterpret_cast<const unsigned char *>(buffer_.data()), done);
  if (done == buffer_.size() && checksum.value() == content.checksum) return &buffer_;
  YLOG_AS("ydom_node_load", ERR,
          "File '%s' changed while it was in use: the content of element '%s' [line %d] is no longer there.",
          path_.c_str(), element->name ? element->name : "", element->line);
  return nullptr;
}

bool _ydom_content_is_out(const ydom_node_t *node) {
  if (!node || node->type != YDOM_ELEMENT) return false;
  ydom_deferred_file *deferred = _ydom_deferred_of(node);
  ydom_deferred_content *content = deferred ? deferred->find(node) : nullptr;
  return content && !content->loaded;
}
