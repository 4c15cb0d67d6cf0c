// Spill file of page content streams.
#include "page_spill.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <qpdf/Pipeline.hh>
#include <stdexcept>
#include <vector>

#include "kit_error.h"
#include "temp_cleanup.h"

namespace {

constexpr std::size_t chunk_size = 65536;

}  // namespace

pdf_page_spill::pdf_page_spill(std::string directory)
    : directory_(std::move(directory)), dictionary_(QPDFObjectHandle::newDictionary()) {
  dictionary_.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
}

pdf_page_spill::~pdf_page_spill() {
  if (fd_ >= 0) close(fd_);
}

// The file is unlinked as soon as it is made: only the open descriptor keeps
// it, so no run, however it ends, leaves it behind.
bool pdf_page_spill::open_file() {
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

bool pdf_page_spill::store(QPDFObjGen stream, std::string_view data) {
  if (!records_.empty() && stream.getObj() <= records_.back().object)
    throw std::logic_error("page content stored out of object order");
  if (!open_file()) return false;
  for (std::size_t done = 0; done < data.size();) {
    ssize_t written = pwrite(fd_, data.data() + done, data.size() - done, end_ + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      pdf_fail(PDF_ERR_IO, "Cannot keep page content beside the output: %s",
               written < 0 ? strerror(errno) : "nothing written");
    done += static_cast<std::size_t>(written);
  }
  records_.push_back({end_, stream.getObj()});
  end_ += static_cast<off_t>(data.size());
  return true;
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
