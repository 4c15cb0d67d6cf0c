// Spill file of page content streams, written by a worker thread.
#include "page_spill.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <qpdf/Pipeline.hh>
#include <stdexcept>
#include <vector>

#include "kit_error.h"
#include "temp_cleanup.h"

namespace {

constexpr std::size_t chunk_size = 65536;
// Pages waiting for the worker at most: enough to keep it busy while a page
// is drawn, few enough that memory does not grow with the document.
constexpr std::size_t queued_pages_at_most = 4;

}  // namespace

pdf_page_spill::pdf_page_spill(std::string directory)
    : directory_(std::move(directory)), dictionary_(QPDFObjectHandle::newDictionary()) {
  dictionary_.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
}

pdf_page_spill::~pdf_page_spill() {
  stop_worker(true);
  if (fd_ >= 0) close(fd_);
}

// The file is unlinked as soon as it is made: only the open descriptor keeps
// it, so no run, however it ends, leaves it behind.
bool pdf_page_spill::available() {
  if (fd_ >= 0) return true;
  if (open_failed_) return false;
  std::string pattern = directory_ + "/.tq-spill-XXXXXX";
  pdf_temp_cleanup_hold hold;
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) {
    open_failed_ = true;
    return false;
  }
  unlink(pattern.c_str());
  return true;
}

// The worker runs with every signal blocked, so that signals reach the main
// thread as before; a file size limit met by its writes then shows as EFBIG,
// reported like any failed write.
void pdf_page_spill::start_worker() {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    worker_ = std::thread([this] { work(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void pdf_page_spill::stop_worker(bool drop_waiting) {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    if (drop_waiting) queue_.clear();
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
  stopping_ = false;
}

void pdf_page_spill::report_failure() {
  pdf_fail(PDF_ERR_IO, "Cannot keep page content beside the output: %s", failure_.c_str());
}

void pdf_page_spill::store(QPDFObjGen stream, std::string &data) {
  if (stream.getObj() <= last_object_) throw std::logic_error("page content stored out of object order");
  if (!available()) throw std::logic_error("page content stored with no spill file");
  if (!worker_.joinable()) start_worker();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < queued_pages_at_most || !failure_.empty(); });
  if (!failure_.empty()) report_failure();
  queue_.push_back({stream.getObj(), std::move(data)});
  data = std::string();
  if (!spare_buffers_.empty()) {
    data.swap(spare_buffers_.back());
    spare_buffers_.pop_back();
  }
  last_object_ = stream.getObj();
  lock.unlock();
  changed_.notify_all();
}

void pdf_page_spill::finish() {
  stop_worker(false);
  if (!failure_.empty()) report_failure();
}

// Takes pages in order until told to stop with none left. After a failure
// the pages still coming are dropped: the document cannot be written.
void pdf_page_spill::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    queued_page page = std::move(queue_.front());
    queue_.pop_front();
    const bool failed = !failure_.empty();
    lock.unlock();
    changed_.notify_all();
    std::string reason;
    if (!failed) {
      try {
        write_page(page.object, deflate_.deflate(page.data));
      } catch (const std::exception &error) {
        reason = error.what();
      }
    }
    page.data.clear();
    lock.lock();
    if (spare_buffers_.size() < queued_pages_at_most) spare_buffers_.push_back(std::move(page.data));
    if (!reason.empty()) {
      failure_ = reason;
      changed_.notify_all();
    }
  }
}

void pdf_page_spill::write_page(int object, std::string_view data) {
  for (std::size_t done = 0; done < data.size();) {
    ssize_t written = pwrite(fd_, data.data() + done, data.size() - done, end_ + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error(written < 0 ? strerror(errno) : "nothing written");
    done += static_cast<std::size_t>(written);
  }
  records_.push_back({end_, object});
  end_ += static_cast<off_t>(data.size());
}

// QPDF checks the data against the /Length of the stream's dictionary once
// it is read; the shared dictionary gets the length of the stream at hand.
void pdf_page_spill::provideStreamData(QPDFObjGen const &stream, Pipeline *pipeline) {
  auto found = std::lower_bound(records_.begin(), records_.end(), stream.getObj(),
                                [](const record &r, int object) { return r.object < object; });
  if (found == records_.end() || found->object != stream.getObj())
    throw std::logic_error("page content that was never stored");
  const off_t offset = found->offset;
  const std::size_t size =
      static_cast<std::size_t>((found + 1 == records_.end() ? end_ : found[1].offset) - offset);
  dictionary_.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(size)));
  std::vector<unsigned char> chunk(std::min(chunk_size, size));
  for (std::size_t done = 0; done < size;) {
    std::size_t wanted = std::min(chunk.size(), size - done);
    ssize_t got = pread(fd_, chunk.data(), wanted, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      throw std::runtime_error(std::string("cannot read page content back: ") +
                               (got < 0 ? strerror(errno) : "file shorter than written"));
    pipeline->write(chunk.data(), static_cast<std::size_t>(got));
    done += static_cast<std::size_t>(got);
  }
  pipeline->finish();
}
