// Placing images: PDF_fit_image with boxsize, position and fitmethod, and
// what PDF_info_image tells about a loaded image.
#include <cmath>

#include "image_registry.h"
#include "kit_error.h"
#include "option_list.h"
#include "pdf_document.h"
#include "pdflib.h"

namespace {

struct placement {
  double x, y, width, height;  // where the image lands on the page
};

// "position": one percentage for both axes or two, of the box and the image
// alike (0 = lower left, 50 = centre, 100 = upper right).
std::vector<double> position_of(const pdf_option_list &options) {
  const std::string *position = pdf_find_option(options, "position");
  if (position == nullptr) return {0, 0};
  std::vector<double> numbers = pdf_option_number_list(*position, "position");
  if (numbers.size() == 1) return {numbers[0], numbers[0]};
  if (numbers.size() != 2) pdf_fail(PDF_ERR_OPTION, "Option 'position' needs 1 or 2 numbers.");
  return numbers;
}

enum class fit_method { nofit, meet, slice, entire };

fit_method method_of(const pdf_option_list &options) {
  const std::string *method = pdf_find_option(options, "fitmethod");
  if (method == nullptr || pdf_iequals(*method, "nofit")) return fit_method::nofit;
  if (pdf_iequals(*method, "meet")) return fit_method::meet;
  if (pdf_iequals(*method, "slice")) return fit_method::slice;
  if (pdf_iequals(*method, "entire")) return fit_method::entire;
  pdf_fail(PDF_ERR_OPTION, "Unknown fit method '%s'.", method->c_str());
}

// Without a box (or with "nofit") the image keeps one point per pixel.
// "meet" scales the image to fit inside the box, "slice" to cover it (the
// caller clips it to the box), "entire" stretches it to the box.
placement place(const pdf_image_object &image, double x, double y, const pdf_option_list &options) {
  double natural_w = image.width, natural_h = image.height;
  fit_method method = method_of(options);
  const std::string *boxsize = pdf_find_option(options, "boxsize");
  std::vector<double> box = boxsize ? pdf_option_numbers(*boxsize, 2, "boxsize") : std::vector<double>{};
  std::vector<double> position = position_of(options);
  if (box.empty() || method == fit_method::nofit) return {x, y, natural_w, natural_h};
  double w = box[0], h = box[1];
  if (method == fit_method::meet || method == fit_method::slice) {
    double scale = method == fit_method::meet ? std::fmin(box[0] / natural_w, box[1] / natural_h)
                                              : std::fmax(box[0] / natural_w, box[1] / natural_h);
    w = natural_w * scale, h = natural_h * scale;
  }
  return {x + (box[0] - w) * position[0] / 100.0, y + (box[1] - h) * position[1] / 100.0, w, h};
}

}  // namespace

void PDF_fit_image(PDF *p, int image, double x, double y, const char *optlist) {
  pdf_run_api(p, "PDF_fit_image", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    const pdf_image_object &object = pdf_image_at(doc, image);
    if (!std::isfinite(x) || !std::isfinite(y))
      pdf_fail(PDF_ERR_PARAMETER, "Position is not a finite number.");
    pdf_option_list options = pdf_parse_options(optlist, {"boxsize", "position", "fitmethod"});
    placement at = place(object, x, y, options);
    // A degenerate box shows nothing; a zero scale would make the matrix singular.
    if (!(at.width > 0) || !(at.height > 0)) return;
    pdf_content_stream &content = doc.page.content;
    content.op("q");
    if (method_of(options) == fit_method::slice) {
      std::vector<double> box = pdf_option_numbers(*pdf_find_option(options, "boxsize"), 2, "boxsize");
      content.op({x, y, box[0], box[1]}, "re");
      content.op("W n");
    }
    const std::array<double, 6> matrix = pdf_image_matrix(object, at.x, at.y, at.width, at.height);
    content.op({matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]}, "cm");
    content.name_op(object.resource_name, "Do");
    content.op("Q");
  });
}

double PDF_info_image(PDF *p, int image, const char *keyword, const char *optlist) {
  return pdf_run_api(p, "PDF_info_image", [&] {
    const pdf_image_object &object = pdf_image_at(pdf_require_document(p), image);
    pdf_parse_options(optlist, {});
    std::string key = keyword ? keyword : "";
    if (pdf_iequals(key, "imagewidth")) return object.width;
    if (pdf_iequals(key, "imageheight")) return object.height;
    if (pdf_iequals(key, "isvector")) return object.vector ? 1.0 : 0.0;
    pdf_fail(PDF_ERR_PARAMETER, "Unknown image keyword '%s'.", key.c_str());
  });
}
