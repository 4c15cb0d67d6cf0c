// Pages and the graphics state: page begin/end with its boxes, save/restore,
// transformations, colours, line style and graphics-state objects.
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "document_writer.h"
#include "kit_error.h"
#include "number_format.h"
#include "option_list.h"
#include "pdflib.h"

namespace {

// The two arrays run in parallel: the option at one index sets the page key at the same index, so
// an entry added or moved in one needs the same change in the other. The option names appear again
// in the list that page_dictionary passes to the parser.
constexpr const char *kBoxOptions[] = {"artbox", "bleedbox", "cropbox", "trimbox"};
constexpr const char *kBoxKeys[] = {"/ArtBox", "/BleedBox", "/CropBox", "/TrimBox"};

// Fails on NaN and on either infinity. NaN has to be caught here because range checks such as
// `width <= 0` are false for it and would let it pass.
void require_finite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) pdf_fail(PDF_ERR_PARAMETER, "A coordinate or size is not a finite number.");
}

// The array of a page box. Thousands of pages of one size would otherwise
// each hold their own copies of the same few arrays until the document is
// written.
QPDFObjectHandle rectangle(pdf_document &doc, std::initializer_list<double> corners) {
  std::vector<std::string> numbers;
  // The key is made of the printed numbers, not the doubles, so two boxes that would be written
  // alike share one array. The space after each number keeps the corners apart: "1 23 " and "12 3
  // " stay different keys.
  std::string key;
  for (double value : corners) {
    numbers.push_back(pdf_number_text(value));
    key += numbers.back() + ' ';
  }
  // An entry that already exists is left as it is; a new one starts out without an array and is
  // filled before it is returned.
  auto [found, added] = doc.boxes.try_emplace(key);
  if (added) {
    found->second = QPDFObjectHandle::newArray();
    for (const std::string &number : numbers) found->second.appendItem(QPDFObjectHandle::newReal(number));
  }
  // Copies of a QPDFObjectHandle refer to the same object, so pages of one size share this array.
  // Changing it in place through one page would change the others.
  return found->second;
}

// Builds the page object up to its content; PDF_end_page_ext adds /Contents later. The media box
// starts at the origin, so a 595 by 842 page gets [0 0 595 842].
QPDFObjectHandle page_dictionary(pdf_document &doc, double width, double height, const char *optlist) {
  pdf_option_list options = pdf_parse_options(optlist, {"artbox", "bleedbox", "cropbox", "trimbox"});
  QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
  page.replaceKey("/Type", doc.page_type);
  page.replaceKey("/MediaBox", rectangle(doc, {0, 0, width, height}));
  for (std::size_t i = 0; i < std::size(kBoxOptions); ++i) {
    const std::string *box = pdf_find_option(options, kBoxOptions[i]);
    if (box == nullptr) continue;
    std::vector<double> c = pdf_option_numbers(*box, 4, kBoxOptions[i]);
    // Corners come as left, bottom, right, top. "10 10 10 50" fails because its right edge is not
    // beyond its left one.
    if (c[2] <= c[0] || c[3] <= c[1])
      pdf_fail(PDF_ERR_OPTION, "Option '%s' is an empty box.", kBoxOptions[i]);
    page.replaceKey(kBoxKeys[i], rectangle(doc, {c[0], c[1], c[2], c[3]}));
  }
  // The pages refer to the document's one resource dictionary, so a font, shading or graphics
  // state is registered once and not per page.
  page.replaceKey("/Resources", doc.resources);
  return page;
}

// Closes what the caller left open so that the content stream is balanced.
void balance_page(pdf_page_state &page) {
  // The open path has to end first, since "Q" is not allowed between path construction and its
  // painting operator. "n" ends it without painting anything.
  if (page.path_open) page.content.op("n");
  // One "Q" for each PDF_save still waiting: two unmatched saves give two.
  for (std::size_t i = 0; i < page.saved.size(); ++i) page.content.op("Q");
  page.path_open = false;
  page.saved.clear();
}

// Uppercase operators set the stroke colour, lowercase ones the fill colour. "gray" reads only c1
// and "rgb" ignores c4. `which` is compared exactly, as PDF_setcolor passes its own literals and
// not the caller's text.
void set_color_for(pdf_content_stream &content, const char *which, const std::string &space, double c1,
                   double c2, double c3, double c4) {
  bool stroke = std::strcmp(which, "stroke") == 0;
  if (pdf_iequals(space, "rgb"))
    content.op({c1, c2, c3}, stroke ? "RG" : "rg");
  else if (pdf_iequals(space, "gray"))
    content.op({c1}, stroke ? "G" : "g");
  else if (pdf_iequals(space, "cmyk"))
    content.op({c1, c2, c3, c4}, stroke ? "K" : "k");
  else
    pdf_fail(PDF_ERR_PARAMETER, "Unknown colour space '%s'.", space.c_str());
}

// Computed colours can stray past 0 or 1 by rounding; readers clamp too.
double clamp_component(double value) {
  return std::fmin(1.0, std::fmax(0.0, value));
}

}  // namespace

// Starts from a reset page state, so nothing carries over from the page before, and keeps the
// dictionary there until the page ends.
void PDF_begin_page_ext(PDF *p, double width, double height, const char *optlist) {
  pdf_run_api(p, "PDF_begin_page_ext", [&] {
    if (p->scope != pdf_scope::document)
      pdf_fail(PDF_ERR_SCOPE, "A page needs an open document and no open page.");
    require_finite({width, height});
    if (width <= 0 || height <= 0) pdf_fail(PDF_ERR_PARAMETER, "Page size must be positive.");
    pdf_document &doc = *p->doc;
    pdf_page_reset(doc.page);
    doc.page.width = width;
    doc.page.height = height;
    doc.page.dictionary = page_dictionary(doc, width, height, optlist);
    // Set last, so that a bad option above leaves the scope at document and the call can be made
    // again.
    p->scope = pdf_scope::page;
  });
}

// The order is fixed: balancing still writes operators, so it comes before the content becomes a
// stream, and the reset comes after the dictionary has been handed to the document.
void PDF_end_page_ext(PDF *p, const char *optlist) {
  pdf_run_api(p, "PDF_end_page_ext", [&] {
    pdf_document &doc = pdf_require_page(p);
    pdf_parse_options(optlist, {});
    balance_page(doc.page);
    doc.page.dictionary.replaceKey("/Contents", pdf_new_page_content(doc, doc.page.content));
    pdf_document_add_page(doc, doc.page.dictionary);
    pdf_page_reset(doc.page);
    p->scope = pdf_scope::document;
  });
}

// Covers the operators written to the open page so far. Equal content gives equal digests within
// one run of the program; std::hash promises nothing across runs, so the value should not be
// stored.
uint64_t PDF_page_content_digest(PDF *p) {
  return pdf_run_api(p, "PDF_page_content_digest", [&]() -> uint64_t {
    pdf_document &doc = pdf_require_page(p);
    return std::hash<std::string_view>{}(doc.page.content.data());
  });
}

// The text state is kept in p->text, outside the content stream, so "q" alone would not bring it
// back; a copy goes on the stack with it.
void PDF_save(PDF *p) {
  pdf_run_api(p, "PDF_save", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    doc.page.saved.push_back(p->text);
    doc.page.content.op("q");
  });
}

void PDF_restore(PDF *p) {
  pdf_run_api(p, "PDF_restore", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    // Checked before anything changes, so a "Q" without its "q" is never written here.
    if (doc.page.saved.empty()) pdf_fail(PDF_ERR_SCOPE, "PDF_restore without a matching PDF_save.");
    p->text = doc.page.saved.back();
    doc.page.saved.pop_back();
    doc.page.content.op("Q");
  });
}

// "cm" multiplies into the current matrix, so moves add up until a PDF_restore: 10 and then 5 to
// the right make 15.
void PDF_translate(PDF *p, double tx, double ty) {
  pdf_run_api(p, "PDF_translate", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    require_finite({tx, ty});
    doc.page.content.op({1, 0, 0, 1, tx, ty}, "cm");
  });
}

void PDF_rotate(PDF *p, double phi) {
  pdf_run_api(p, "PDF_rotate", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    require_finite({phi});
    // Whole turns are dropped before converting to radians: 450 becomes 90, which gives c = 0 and
    // s = 1 up to rounding. The turn is counterclockwise around the current origin, so turning
    // around another point takes a PDF_translate first.
    double radians = std::fmod(phi, 360.0) * M_PI / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    doc.page.content.op({c, s, -s, c, 0, 0}, "cm");
  });
}

void PDF_setcolor(PDF *p, const char *fstype, const char *colorspace, double c1, double c2, double c3,
                  double c4) {
  pdf_run_api(p, "PDF_setcolor", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    std::string which = fstype ? fstype : "";
    std::string space = colorspace ? colorspace : "";
    require_finite({c1, c2, c3, c4});
    // Has to follow require_finite: clamping turns an infinity into 0 or 1 and would hide it.
    c1 = clamp_component(c1), c2 = clamp_component(c2), c3 = clamp_component(c3), c4 = clamp_component(c4);
    bool fill = pdf_iequals(which, "fill") || pdf_iequals(which, "fillstroke");
    bool stroke = pdf_iequals(which, "stroke") || pdf_iequals(which, "fillstroke");
    if (!fill && !stroke) pdf_fail(PDF_ERR_PARAMETER, "Unknown colour target '%s'.", which.c_str());
    if (fill) set_color_for(doc.page.content, "fill", space, c1, c2, c3, c4);
    if (stroke) set_color_for(doc.page.content, "stroke", space, c1, c2, c3, c4);
  });
}

void PDF_setlinewidth(PDF *p, double width) {
  pdf_run_api(p, "PDF_setlinewidth", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    require_finite({width});
    // Zero is accepted; in PDF it means the thinnest line the device can draw.
    if (width < 0) pdf_fail(PDF_ERR_PARAMETER, "Line width must not be negative.");
    doc.page.content.op({width}, "w");
  });
}

void PDF_setdash(PDF *p, double b, double w) {
  pdf_run_api(p, "PDF_setdash", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    require_finite({b, w});
    if (b < 0 || w < 0) pdf_fail(PDF_ERR_PARAMETER, "Dash lengths must not be negative.");
    doc.page.content.dash(b, w);
  });
}

// Needs only a document, not a page. The number returned is what PDF_set_gstate takes.
int PDF_create_gstate(PDF *p, const char *optlist) {
  return pdf_run_api(p, "PDF_create_gstate",
                     [&] { return pdf_gstate_create(pdf_require_document(p), optlist); });
}

void PDF_set_gstate(PDF *p, int gstate) {
  pdf_run_api(p, "PDF_set_gstate", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    doc.page.content.name_op(pdf_gstate_name(doc, gstate), "gs");
  });
}
