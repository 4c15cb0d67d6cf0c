// Scope rules and shared object helpers of a document.
#include "pdf_document.h"

#include <cmath>
#include <filesystem>

#include "flate.h"
#include "kit_error.h"

namespace {

// The spill file goes beside the temporary output file, in a directory known
// to be writable; when the output is written straight into a device or FIFO,
// in the system's temporary directory.
std::string spill_directory(const pdf_document &doc) {
  if (doc.output.directory.empty()) return std::filesystem::temp_directory_path().string();
  return doc.output.directory;
}

}  // namespace

pdf_document &pdf_require_document(PDF *p) {
  if (p->scope == pdf_scope::object || !p->doc) pdf_fail(PDF_ERR_SCOPE, "No document is open.");
  return *p->doc;
}

pdf_document &pdf_require_page(PDF *p) {
  if (p->scope != pdf_scope::page) pdf_fail(PDF_ERR_SCOPE, "Drawing is only possible on a page.");
  return *p->doc;
}

pdf_document &pdf_require_page_no_path(PDF *p) {
  pdf_document &doc = pdf_require_page(p);
  if (doc.page.path_open) pdf_fail(PDF_ERR_SCOPE, "Not allowed while a path is being built.");
  return doc;
}

void pdf_add_resource(pdf_document &doc, const char *category, const std::string &name,
                      QPDFObjectHandle value) {
  QPDFObjectHandle group = doc.resources.getKey(category);
  if (!group.isDictionary()) {
    group = QPDFObjectHandle::newDictionary();
    doc.resources.replaceKey(category, group);
    group = doc.resources.getKey(category);
  }
  group.replaceKey("/" + name, value);
}

void pdf_path_begin(pdf_page_state &page) {
  if (page.path_open) return;
  page.path_start = page.content.data().size();
  page.path_box[0] = page.path_box[1] = HUGE_VAL;
  page.path_box[2] = page.path_box[3] = -HUGE_VAL;
}

void pdf_path_note_point(pdf_page_state &page, double x, double y) {
  page.path_box[0] = std::fmin(page.path_box[0], x);
  page.path_box[1] = std::fmin(page.path_box[1], y);
  page.path_box[2] = std::fmax(page.path_box[2], x);
  page.path_box[3] = std::fmax(page.path_box[3], y);
}

QPDFObjectHandle pdf_new_flate_stream(pdf_document &doc, std::string_view data) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&doc.qpdf);
  stream.replaceStreamData(pdf_deflate(data), QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
  return stream;
}

QPDFObjectHandle pdf_new_page_content(pdf_document &doc, pdf_content_stream &content) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&doc.qpdf);
  if (!doc.spill) doc.spill = std::make_shared<pdf_page_spill>(spill_directory(doc));
  if (doc.spill->available()) {
    std::string data;
    content.swap_data(data);
    doc.spill->store(stream.getObjGen(), data);
    content.swap_data(data);
    // QPDF names each new stream in a description string for its messages,
    // over a hundred bytes a page; ours carry no such messages.
    stream.setObjectDescription(&doc.qpdf, "");
    // The shared dictionary holds /Filter already; the uninitialised
    // handles leave it as it is.
    stream.replaceDict(doc.spill->dictionary());
    stream.replaceStreamData(doc.spill, QPDFObjectHandle(), QPDFObjectHandle());
  } else {
    stream.replaceStreamData(doc.page_deflate.deflate(content.data()),
                             QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
  }
  return stream;
}
