// Importing a PDF page as a Form XObject with QPDF. The page's content is
// decoded here, under a size limit, and compressed again by the layer; the
// resources it names (fonts, images) are copied unchanged at writing time.
#include "page_import.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <stdexcept>

#include "content_recolor.h"
#include "flate.h"
#include "pdf_document.h"

namespace {

// Collects decoded stream data and gives up past a limit.
class limited_buffer : public Pipeline {
 public:
  limited_buffer(std::string &data, std::size_t limit)
      : Pipeline("limited buffer", nullptr), data_(data), limit_(limit) {}
  void write(unsigned char const *bytes, size_t length) override {
    if (length > limit_ - data_.size()) throw std::length_error("page content larger than allowed");
    data_.append(reinterpret_cast<const char *>(bytes), length);
  }
  void finish() override {}

 private:
  std::string &data_;
  std::size_t limit_;
};

// The page's content streams decoded one after the other, each ended by a
// line feed so that no operator runs into the next stream's first.
std::string decoded_content(QPDFObjectHandle page) {
  QPDFObjectHandle contents = page.getKey("/Contents");
  std::vector<QPDFObjectHandle> streams =
      contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
  std::string data;
  limited_buffer buffer(data, pdf_import_max_content);
  for (QPDFObjectHandle stream : streams) {
    if (!stream.isStream()) continue;
    if (!stream.pipeStreamData(&buffer, 0, qpdf_dl_specialized, true))
      throw std::runtime_error("page content cannot be decoded");
    static const unsigned char line_feed = '\n';
    buffer.write(&line_feed, 1);
  }
  return data;
}

QPDFObjectHandle::Rectangle visible_box(QPDFObjectHandle form) {
  QPDFObjectHandle dict = form.getDict();
  QPDFObjectHandle::Rectangle box = dict.getKey("/BBox").getArrayAsRectangle();
  QPDFObjectHandle matrix = dict.getKey("/Matrix");
  if (matrix.isMatrix()) box = QPDFMatrix(matrix.getArrayAsMatrix()).transformRectangle(box);
  return box;
}

}  // namespace

bool pdf_import_page(pdf_document &doc, pdf_import_source &source, int page, const double *recolor,
                     pdf_imported_page &out, std::string &error) {
  if (source.bytes.size() > pdf_import_max_bytes) {
    error = "PDF larger than " + std::to_string(pdf_import_max_bytes >> 20) + " MiB";
    return false;
  }
  try {
    source.qpdf.setSuppressWarnings(true);
    source.qpdf.processMemoryFile("artwork", source.bytes.data(), source.bytes.size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source.qpdf).getAllPages();
    if (page < 1 || static_cast<std::size_t>(page) > pages.size()) {
      error = "no page " + std::to_string(page) + " (the file has " + std::to_string(pages.size()) + ")";
      return false;
    }
    QPDFPageObjectHelper chosen = pages[static_cast<std::size_t>(page) - 1];
    QPDFObjectHandle form = chosen.getFormXObjectForPage(true);
    QPDFObjectHandle::Rectangle box = visible_box(form);
    if (!(box.urx - box.llx > 0) || !(box.ury - box.lly > 0)) {
      error = "page " + std::to_string(page) + " is empty";
      return false;
    }
    std::string content = decoded_content(chosen.getObjectHandle());
    if (recolor) content = pdf_recolor_content(form, content, recolor);
    form.replaceStreamData(pdf_deflate(content), QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
    out.form = doc.qpdf.copyForeignObject(form);
    out.x = box.llx, out.y = box.lly;
    out.width = box.urx - box.llx, out.height = box.ury - box.lly;
    return true;
  } catch (const std::exception &failure) {
    error = failure.what();
    return false;
  }
}
