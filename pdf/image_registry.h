// Images loaded into a document. The same file loaded with the same options
// is embedded once: every load gets its own handle, the handles share the
// image object.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <unordered_map>
#include <vector>

struct pdf_document;

struct pdf_image_object {
  QPDFObjectHandle xobject;
  std::string resource_name;  // "I0", "I1", ...
  int width = 0;
  int height = 0;
  bool is_mask = false;
  bool stencil = false;  // a 1-bit mask, used through /Mask rather than /SMask
};

struct pdf_image_registry {
  std::vector<pdf_image_object> objects;
  // Type, options and the file's whole bytes -> object: two loads share an
  // object only when their files are byte for byte the same.
  std::unordered_map<std::string, int> by_content;
  std::vector<int> handles;  // handle -> object, -1 once closed
};

// Loads `path` as `type` ("jpeg", "gif", "png") with the options "mask" (the
// image becomes a mask for others) or "masked N" (N: the handle of an open
// mask). Returns the handle, or -1 with `error` set when the file cannot be
// read or decoded. Bad options or a bad mask handle are kit errors.
int pdf_image_load(pdf_document &doc, const std::string &type, const std::string &path, const char *optlist,
                   std::string &error);

// The image of an open handle; any other handle is a kit error.
const pdf_image_object &pdf_image_at(const pdf_document &doc, int handle);

// Releases the handle; the image stays in the document for the pages that
// use it.
void pdf_image_close(pdf_document &doc, int handle);
