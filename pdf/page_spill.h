// Finished page content kept out of memory: as each page ends, its compressed
// content stream is appended to a spill file beside the output, and QPDF's
// writer reads it back through a stream-data provider when the document is
// written. The pages of a document then cost memory only for a small record
// each, however many there are.
#pragma once

#include <sys/types.h>

#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>
#include <vector>

class pdf_page_spill : public QPDFObjectHandle::StreamDataProvider {
 public:
  // The spill file is made in `directory` at the first page.
  explicit pdf_page_spill(std::string directory);
  ~pdf_page_spill() override;
  pdf_page_spill(const pdf_page_spill &) = delete;
  pdf_page_spill &operator=(const pdf_page_spill &) = delete;

  // Writes the Flate-compressed `data` of `stream` to the spill file and
  // returns true; false, with nothing written, when no spill file can be made
  // (the caller keeps the data in memory). A failed write is a kit error.
  // Streams are stored in the order QPDF numbers them, upwards.
  bool store(QPDFObjGen stream, std::string_view data);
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
  bool open_file();

  std::string directory_;
  int fd_ = -1;
  bool open_failed_ = false;
  off_t end_ = 0;
  std::vector<record> records_;  // in store order, so by object number and offset
  QPDFObjectHandle dictionary_;
};
