// Finished page content kept out of memory: as each page ends, its content
// stream is handed to a worker thread that compresses it and appends it to a
// spill file beside the output, while the next pages are drawn. QPDF's writer
// reads the pages back through a stream-data provider when the document is
// written. The pages of a document then cost memory only for a small record
// each, however many there are.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "flate.h"

class pdf_page_spill : public QPDFObjectHandle::StreamDataProvider {
 public:
  // The spill file is made in `directory` at the first page.
  explicit pdf_page_spill(std::string directory);
  // Pages still waiting are dropped: the document is being abandoned.
  ~pdf_page_spill() override;
  pdf_page_spill(const pdf_page_spill &) = delete;
  pdf_page_spill &operator=(const pdf_page_spill &) = delete;

  // Whether the spill file exists, making it at the first call; false when
  // it cannot be made (the caller then keeps page content in memory).
  bool available();
  // Queues the uncompressed `data` of `stream`, which the worker compresses
  // and writes while the caller goes on; waits while several pages are
  // queued already, so memory stays bounded. `data` is taken without a copy
  // and left empty, holding the buffer of an earlier page when one is free,
  // for the caller's next page. Streams are stored in the order QPDF numbers
  // them, upwards. A failed write of an earlier page is reported here as a
  // kit error.
  void store(QPDFObjGen stream, std::string &data);
  // Waits until every stored page is in the spill file; a failed write is a
  // kit error. Called before the document is written.
  void finish();
  // The stream dictionary shared by every stored stream: /Filter /FlateDecode,
  // and the /Length of the stream being written, set as its data is read
  // back. One dictionary instead of one per page.
  QPDFObjectHandle dictionary() const { return dictionary_; }
  // Called by QPDF's writer: copies the stored data of `stream` to `pipeline`.
  void provideStreamData(QPDFObjGen const &stream, Pipeline *pipeline) override;

 private:
  struct record {
    off_t offset;  // the data ends where the next record's begins
    int object;
  };
  struct queued_page {
    int object;
    std::string data;
  };
  void start_worker();
  void stop_worker(bool drop_waiting);
  void work();
  void write_page(int object, std::string_view data);
  void report_failure();

  std::string directory_;
  int fd_ = -1;
  bool open_failed_ = false;
  int last_object_ = 0;  // the last stream stored, to keep the order

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<queued_page> queue_;
  std::vector<std::string> spare_buffers_;  // emptied page buffers, for store() to hand back
  bool stopping_ = false;
  std::string failure_;  // why a page could not be written; empty while all is well
  std::thread worker_;

  // The worker's own; read by the caller only after finish().
  pdf_deflate_memo deflate_;
  off_t end_ = 0;
  std::vector<record> records_;  // in store order, so by object number and offset

  QPDFObjectHandle dictionary_;
};
