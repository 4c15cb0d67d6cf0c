// Placing images: PDF_fit_image with boxsize, position and fitmethod.
#include <cmath>

#include "pdf_document.h"
#include "kit_error.h"
#include "option_list.h"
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

enum class fit_method { nofit, meet, entire };

fit_method method_of(const pdf_option_list &options) {
  const std::string *method = pdf_find_option(options, "fitmethod");
  if (method == nullptr || pdf_iequals(*method, "nofit")) return fit_method::nofit;
  if (pdf_iequals(*method, "meet")) return fit_method::meet;
  if (pdf_iequals(*method, "entire")) return fit_method::entire;
  pdf_fail(PDF_ERR_OPTION, "Unknown fit method '%s'.", method->c_str());
}

// Without a box (or with "nofit") the image keeps one point per pixel.
placement place(const pdf_image_object &image, double x, double y, const pdf_option_list &options) {
  double natural_w = image.width, natural_h = image.height;
  fit_method method = method_of(options);
  const std::string *boxsize = pdf_find_option(options, "boxsize");
  std::vector<double> box = boxsize ? pdf_option_numbers(*boxsize, 2, "boxsize") : std::vector<double>{};
  std::vector<double> position = position_of(options);
  if (box.empty() || method == fit_method::nofit) return {x, y, natural_w, natural_h};
  double w = box[0], h = box[1];
  if (method == fit_method::meet) {
    double scale = std::fmin(box[0] / natural_w, box[1] / natural_h);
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
    content.op({at.width, 0, 0, at.height, at.x, at.y}, "cm");
    content.name_op(object.resource_name, "Do");
    content.op("Q");
  });
}
