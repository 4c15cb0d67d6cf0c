// Scope rules and shared object helpers of a document.
#include "pdf_document.h"

#include "flate.h"
#include "kit_error.h"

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

QPDFObjectHandle pdf_new_flate_stream(pdf_document &doc, std::string_view data) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&doc.qpdf);
  stream.replaceStreamData(pdf_deflate(data), QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
  return stream;
}
