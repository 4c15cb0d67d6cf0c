// Helpers for tests that write a PDF through the PDF_* operations and read it
// back with independent tools (qpdf, poppler-utils), which pdf_probe.h runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pdf_probe.h"
#include "pdflib.h"

namespace pdf_test {

// A PDF handle released at the end of the test.
struct handle {
  PDF *p = PDF_new();
  ~handle() { PDF_delete(p); }
  operator PDF *() const { return p; }
};

// Begins a document at `path`; a failure fails the test.
inline void begin(PDF *p, const std::string &path, const std::string &options = "") {
  ASSERT_EQ(PDF_begin_document(p, path.c_str(), 0, options.c_str()), 1) << PDF_get_errmsg(p);
}

// Writes at `path` a document of one `width` by `height` page, on which
// `draw` loads fonts and images and draws with the handle it is given.
template <typename Draw>
void write_page(const std::string &path, double width, double height, Draw draw) {
  handle p;
  begin(p, path);
  PDF_begin_page_ext(p, width, height, "");
  draw(p.p);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

// Tool output with every run of blanks shrunk to one, so that aligned
// columns can be matched as plain text.
inline std::string squeeze(const std::string &text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

inline bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

}  // namespace pdf_test
