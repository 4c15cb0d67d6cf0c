// Records of deferred elements and the reading back of their bytes.
#include "ydom_deferred.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "xml_messages.h"
#include "ydom_node.h"

// Looks up deferred elements by node address and hands their bytes back only while these still
// match the recorded size and checksum. A read fills the object's one buffer from the file, runs
// it through ydom_checksum and compares the result with the record. A record stays in the map
// whether or not its content is loaded; its `loaded` store tells the two states apart.
#define YLOG_MODULE_NAME "ydom"

namespace {

constexpr uint64_t kPrime = 1099511628211ull;

}  // namespace

void ydom_checksum::step(const unsigned char *bytes) {
  for (int lane = 0; lane < 4; lane++) {
    uint64_t word;
    memcpy(&word, bytes + 8 * lane, 8);
    uint64_t mixed = (lanes_[lane] ^ word) * kPrime;
    // Multiplication carries bits only upwards, so the high half is folded down to let it affect
    // the low bits too.
    lanes_[lane] = mixed ^ (mixed >> 32);
  }
}

void ydom_checksum::add(const unsigned char *bytes, size_t size) {
  count_ += size;
  // Completes a step left unfinished by an earlier call: after 20 bytes, a piece of 50 gives 12 to
  // that step, 32 to a full one, and 6 wait.
  if (waiting_size_ > 0) {
    size_t taken = std::min(size, kStep - waiting_size_);
    memcpy(waiting_ + waiting_size_, bytes, taken);
    waiting_size_ += taken;
    bytes += taken;
    size -= taken;
    if (waiting_size_ < kStep) return;
    step(waiting_);
    waiting_size_ = 0;
  }
  for (; size >= kStep; bytes += kStep, size -= kStep) step(bytes);
  if (size > 0) memcpy(waiting_, bytes, size);
  waiting_size_ = size;
}

uint64_t ydom_checksum::value() const {
  // Works on a copy, so more bytes can be added afterwards.
  uint64_t value = count_;
  for (uint64_t lane : lanes_) value = (value ^ lane) * kPrime;
  for (size_t i = 0; i < waiting_size_; i++) value = (value ^ waiting_[i]) * kPrime;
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
    YLOG_SAY(kOpYdomNodeLoad, kMsgNoMemory);
    return nullptr;
  }
  size_t done = 0;
  while (done < buffer_.size()) {
    // pread takes its own offset and leaves the descriptor's position alone; it may return fewer
    // bytes than asked, hence the loop.
    ssize_t got = pread(fileno(file_), buffer_.data() + done, buffer_.size() - done,
                        static_cast<off_t>(content.offset + static_cast<long long>(done)));
    if (got < 0 && errno == EINTR) continue;
    // End of file or an error leaves `done` short, which the size comparison below rejects.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  ydom_checksum checksum;
  checksum.add(reinterpret_cast<const unsigned char *>(buffer_.data()), done);
  if (done == buffer_.size() && checksum.value() == content.checksum) return &buffer_;
  YLOG_SAY(kOpYdomNodeLoad, kMsgFileChanged, path_.c_str(), element->name ? element->name : "",
           element->line);
  return nullptr;
}

bool ydom_content_is_out(const ydom_node_t *node) {
  if (!node || node->type != YDOM_ELEMENT) return false;
  ydom_deferred_file *deferred = ydom_deferred_of(node);
  ydom_deferred_content *content = deferred ? deferred->find(node) : nullptr;
  return content && !content->loaded;
}
