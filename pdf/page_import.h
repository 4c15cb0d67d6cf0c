// One page of a PDF taken into the document as a Form XObject, so that
// vector artwork (a PDF page, or an SVG drawn into one) stays vector.
#pragma once

#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <vector>

struct pdf_document;

// Largest PDF file read as artwork, and the most its page's content may
// grow to once decoded: a small file cannot claim gigabytes of content.
inline constexpr std::size_t pdf_import_max_bytes = std::size_t{64} << 20;
inline constexpr std::size_t pdf_import_max_content = std::size_t{32} << 20;

// A PDF read for import. The fonts and images its page uses are copied into
// the output when it is written, so the source lives as long as the document.
struct pdf_import_source {
  std::string bytes;  // the file, which QPDF reads in place
  QPDF qpdf;
};

struct pdf_imported_page {
  QPDFObjectHandle form;  // the Form XObject, in the document
  // The page's visible box in the space the form is drawn in, in points.
  double x = 0, y = 0, width = 0, height = 0;
};

// Imports page `page` (from 1) of the PDF held by `source` into `doc`. With
// `recolor` (red, green, blue from 0 to 1) every colour the page sets,
// filled or stroked, becomes that colour. On failure (a damaged file, no
// such page, content larger than allowed) returns false with `error` set to
// QPDF's reason.
bool pdf_import_page(pdf_document &doc, pdf_import_source &source, int page, const double *recolor,
                     pdf_imported_page &out, std::string &error);
