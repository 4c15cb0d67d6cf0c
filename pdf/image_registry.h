// Images loaded into a document. The same file loaded with the same options
// is embedded once: every load gets its own handle, the handles share the
// image object.
#pragma once

#include <array>

#include <memory>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <unordered_map>
#include <vector>

struct pdf_document;
struct pdf_import_source;

struct pdf_image_object {
  QPDFObjectHandle xobject;
  std::string resource_name;  // "I0", "I1", ...
  // Pixels of a raster image; the natural size in points of vector art.
  double width = 0;
  double height = 0;
  bool is_mask = false;
  bool stencil = false;  // a 1-bit mask, used through /Mask rather than /SMask
  // Vector art (SVG, PDF) is a Form XObject: its visible box, in the space
  // it is drawn in, is mapped onto the place the image lands.
  bool vector = false;
  double box_x = 0, box_y = 0, box_width = 0, box_height = 0;
};

struct pdf_image_registry {
  std::vector<pdf_image_object> objects;
  // Type, options and the file's whole bytes -> object: two loads share an
  // object only when their files are byte for byte the same.
  std::unordered_map<std::string, int> by_content;
  std::vector<int> handles;  // handle -> object, -1 once closed
  // The PDFs vector art was imported from: the output copies their fonts
  // and images when it is written.
  std::vector<std::unique_ptr<pdf_import_source>> sources;
  pdf_image_registry();
  ~pdf_image_registry();
};

// Loads `path` as `type` ("jpeg", "gif", "png", or the vector art "svg" and
// "pdf") with the options "mask" (the image becomes a mask for others),
// "masked N" (N: the handle of an open mask; raster images only), "page N"
// (the page of a PDF, from 1) or "recolor {r g b}" (vector art: every colour
// it sets becomes this one). Returns the handle, or -1 with `error` set when the file cannot be
// read or decoded. Bad options or a bad mask handle are kit errors.
int pdf_image_load(pdf_document &doc, const std::string &type, const std::string &path, const char *optlist,
                   std::string &error);

// The image of an open handle; any other handle is a kit error.
const pdf_image_object &pdf_image_at(const pdf_document &doc, int handle);

// The matrix ("a b c d e f" of cm) that draws `image` onto the rectangle at
// (x, y) of `width` by `height` points: a raster image fills its unit
// square, vector art maps its visible box, whose units are points.
std::array<double, 6> pdf_image_matrix(const pdf_image_object &image, double x, double y, double width,
                                       double height);

// Releases the handle; the image stays in the document for the pages that
// use it.
void pdf_image_close(pdf_document &doc, int handle);
