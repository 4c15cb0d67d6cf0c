// Gradient fills: the path is used as a clip and a PDF shading (axial or
// radial, with a stitching function through the colour stops) paints the box
// around it. Shadings are vector, a few hundred bytes, and each distinct one
// is written once.
#include <algorithm>
#include <cmath>

#include "kit_error.h"
#include "number_format.h"
#include "option_list.h"
#include "pdf_document.h"
#include "pdflib.h"

namespace {

struct color_stop {
  double at;
  double rgb[3];
};

// Stops from "{t r g b ...}": positions held between 0 and 1 and never
// before the one ahead of them, colours between 0 and 1; the first colour
// reaches back to 0 and the last on to 1.
std::vector<color_stop> read_stops(const std::string &text) {
  std::vector<double> numbers = pdf_option_number_list(text, "stops");
  if (numbers.size() < 8 || numbers.size() % 4 != 0)
    pdf_fail(PDF_ERR_OPTION, "Option 'stops' needs at least two stops of four numbers.");
  std::vector<color_stop> stops;
  for (std::size_t i = 0; i < numbers.size(); i += 4) {
    color_stop stop;
    stop.at = std::clamp(numbers[i], 0.0, 1.0);
    if (!stops.empty()) stop.at = std::max(stop.at, stops.back().at);
    for (int c = 0; c < 3; ++c) stop.rgb[c] = std::clamp(numbers[i + 1 + c], 0.0, 1.0);
    stops.push_back(stop);
  }
  if (stops.front().at > 0)
    stops.insert(stops.begin(), {0, {stops[0].rgb[0], stops[0].rgb[1], stops[0].rgb[2]}});
  if (stops.back().at < 1)
    stops.push_back({1, {stops.back().rgb[0], stops.back().rgb[1], stops.back().rgb[2]}});
  return stops;
}

QPDFObjectHandle number_array(std::initializer_list<double> values) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double value : values) array.appendItem(QPDFObjectHandle::newReal(pdf_number_text(value)));
  return array;
}

QPDFObjectHandle color_array(const double *rgb) {
  return number_array({rgb[0], rgb[1], rgb[2]});
}

// An exponential (linear) interpolation between two colours.
QPDFObjectHandle blend(const color_stop &from, const color_stop &to) {
  QPDFObjectHandle function = QPDFObjectHandle::newDictionary();
  function.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(2));
  function.replaceKey("/Domain", number_array({0, 1}));
  function.replaceKey("/C0", color_array(from.rgb));
  function.replaceKey("/C1", color_array(to.rgb));
  function.replaceKey("/N", QPDFObjectHandle::newInteger(1));
  return function;
}

// The colour along the gradient: one blend between two stops, or the
// blends between every pair stitched together. A pair at one position (a
// hard edge) gives no blend of its own.
QPDFObjectHandle color_function(const std::vector<color_stop> &stops) {
  if (stops.size() == 2) return blend(stops[0], stops[1]);
  QPDFObjectHandle functions = QPDFObjectHandle::newArray();
  QPDFObjectHandle bounds = QPDFObjectHandle::newArray();
  QPDFObjectHandle encode = QPDFObjectHandle::newArray();
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    if (stops[i + 1].at <= stops[i].at && functions.getArrayNItems() > 0) continue;
    if (functions.getArrayNItems() > 0)
      bounds.appendItem(QPDFObjectHandle::newReal(pdf_number_text(stops[i].at)));
    functions.appendItem(blend(stops[i], stops[i + 1]));
    encode.appendItem(QPDFObjectHandle::newInteger(0));
    encode.appendItem(QPDFObjectHandle::newInteger(1));
  }
  QPDFObjectHandle function = QPDFObjectHandle::newDictionary();
  function.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(3));
  function.replaceKey("/Domain", number_array({0, 1}));
  function.replaceKey("/Functions", functions);
  function.replaceKey("/Bounds", bounds);
  function.replaceKey("/Encode", encode);
  return function;
}

// The axis of a linear gradient in the unit square that is later stretched
// onto a box of width w and height h, so that on the page the colours run at
// `angle` (clockwise from upwards) and the corners get the end colours.
std::vector<double> linear_coords(double angle, double w, double h) {
  double radians = std::fmod(angle, 360.0) * M_PI / 180.0;
  double dx = std::sin(radians), dy = std::cos(radians);
  double length = std::fabs(w * dx) + std::fabs(h * dy);  // the gradient line on the page
  double vx = w * dx, vy = h * dy;                        // its direction in the square
  double k = length / (vx * vx + vy * vy) / 2;
  return {0.5 - k * vx, 0.5 - k * vy, 0.5 + k * vx, 0.5 + k * vy};
}

QPDFObjectHandle shading(bool radial, const std::vector<double> &coords,
                         const std::vector<color_stop> &stops) {
  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/ShadingType", QPDFObjectHandle::newInteger(radial ? 3 : 2));
  dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double value : coords) array.appendItem(QPDFObjectHandle::newReal(pdf_number_text(value)));
  dict.replaceKey("/Coords", array);
  dict.replaceKey("/Function", color_function(stops));
  QPDFObjectHandle extend = QPDFObjectHandle::newArray();
  extend.appendItem(QPDFObjectHandle::newBool(true));
  extend.appendItem(QPDFObjectHandle::newBool(true));
  dict.replaceKey("/Extend", extend);
  return dict;
}

// The resource name of the shading, written once per distinct dictionary.
const std::string &shading_name(pdf_document &doc, QPDFObjectHandle dict) {
  std::string key = dict.unparseResolved();
  auto [found, added] = doc.shadings.try_emplace(key);
  if (added) {
    found->second = "Sh" + std::to_string(doc.shadings.size() - 1);
    pdf_add_resource(doc, "/Shading", found->second, doc.qpdf.makeIndirectObject(dict));
  }
  return found->second;
}

}  // namespace

void PDF_fill_gradient(PDF *p, const char *optlist) {
  pdf_run_api(p, "PDF_fill_gradient", [&] {
    pdf_document &doc = pdf_require_page(p);
    pdf_page_state &page = doc.page;
    pdf_option_list options = pdf_parse_options(optlist, {"type", "angle", "stops", "stroke"});
    const std::string *type = pdf_find_option(options, "type");
    bool radial = type && pdf_iequals(*type, "radial");
    if (type && !radial && !pdf_iequals(*type, "linear"))
      pdf_fail(PDF_ERR_OPTION, "Unknown gradient type '%s'.", type->c_str());
    const std::string *stops_text = pdf_find_option(options, "stops");
    if (!stops_text) pdf_fail(PDF_ERR_OPTION, "A gradient needs its 'stops'.");
    std::vector<color_stop> stops = read_stops(*stops_text);
    const std::string *angle_text = pdf_find_option(options, "angle");
    double angle = angle_text ? pdf_option_number(*angle_text, "angle") : 180;
    if (!std::isfinite(angle)) pdf_fail(PDF_ERR_OPTION, "Option 'angle' is not a finite number.");
    const std::string *stroke_text = pdf_find_option(options, "stroke");
    bool stroke = stroke_text && pdf_option_bool(*stroke_text, "stroke");
    if (!page.path_open) return;

    double x0 = page.path_box[0], y0 = page.path_box[1];
    double w = page.path_box[2] - x0, h = page.path_box[3] - y0;
    std::string path = page.content.data().substr(page.path_start);
    page.path_open = false;
    if (w > 0 && h > 0) {
      std::vector<double> coords =
          radial ? std::vector<double>{0.5, 0.5, 0, 0.5, 0.5, 0.5} : linear_coords(angle, w, h);
      const std::string &name = shading_name(doc, shading(radial, coords, stops));
      page.content.insert_op(page.path_start, "q");
      page.content.op("W n");
      page.content.op({w, 0, 0, h, x0, y0}, "cm");
      page.content.name_op(name, "sh");
      page.content.op("Q");
    } else {
      page.content.op("n");
    }
    if (stroke) {
      page.content.op(path.substr(0, path.size() - (path.empty() || path.back() != '\n' ? 0 : 1)));
      page.content.op("S");
    }
  });
}
