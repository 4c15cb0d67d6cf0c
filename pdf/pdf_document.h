// The state behind a PDF handle: the QPDF document being built, the open
// page with its content stream, the text state, the loaded fonts, images
// and graphics states, and the last error.
#pragma once

#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "atomic_output.h"
#include "content_stream.h"
#include "flate.h"
#include "font_registry.h"
#include "gstate_registry.h"
#include "image_registry.h"
#include "page_spill.h"
#include "pdflib.h"
#include "std_font_embed.h"

enum class pdf_scope { object, document, page };

// Text settings: set by PDF_setfont and PDF_set_value/_parameter, saved and
// restored with the graphics state.
struct pdf_text_state {
  int font = -1;
  double size = 0;
  double charspacing = 0;
  double wordspacing = 0;
  double horizscaling = 100;  // percent
  double leading = -1;        // negative: not set, the font size is used
  bool underline = false;
  bool overline = false;
  bool strikeout = false;
  bool hyphenate = false;  // a word wider than the box breaks with a hyphen
};

struct pdf_page_state {
  double width = 0;
  double height = 0;
  QPDFObjectHandle dictionary;  // the page, its boxes already set
  pdf_content_stream content;
  bool path_open = false;             // a path is being built and not yet painted
  std::vector<pdf_text_state> saved;  // one entry per open PDF_save
  // The open path: where its operators begin in the content, and the box
  // around its points (control points included), which a gradient fills.
  std::size_t path_start = 0;
  double path_box[4] = {0, 0, 0, 0};  // x0 y0 x1 y1
};

// Notes that a path operator is about to be written: the first one of a path
// records where the path begins and starts its box.
void pdf_path_begin(pdf_page_state &page);
// Widens the open path's box to hold (x, y).
void pdf_path_note_point(pdf_page_state &page, double x, double y);

// Clears the page state for the next page; the content buffer keeps its
// capacity, so pages after the first write without growing it.
inline void pdf_page_reset(pdf_page_state &page) {
  page.width = page.height = 0;
  page.dictionary = QPDFObjectHandle();
  page.content.clear();
  page.path_open = false;
  page.saved.clear();
}

// One document, from PDF_begin_document to PDF_end_document.
struct pdf_document {
  QPDF qpdf;
  pdf_atomic_output output;
  std::string compatibility = "1.4";
  std::string master_password;
  std::string user_password;
  std::vector<std::pair<std::string, std::string>> info;
  QPDFObjectHandle pages;      // the page tree root
  QPDFObjectHandle kids;       // its /Kids; /Count is set when the document is written
  QPDFObjectHandle page_type;  // the name /Page, one object for every page's /Type
  QPDFObjectHandle resources;  // shared by every page: /Font, /XObject, /ExtGState
  // Page box arrays by their written numbers: pages of one size share one
  // array, written out in full in each page as before.
  std::map<std::string, QPDFObjectHandle> boxes;
  pdf_page_state page;
  std::shared_ptr<pdf_page_spill> spill;  // finished pages' content, made at the first page
  pdf_deflate_memo page_deflate;          // compresses pages' content when there is no spill file
  pdf_font_registry fonts;
  pdf_image_registry images;
  pdf_gstate_registry gstates;
  std::map<std::string, std::string>
      shadings;                     // a gradient's shading dictionary, as written -> resource name
  std::vector<int> fallback_fonts;  // fonts tried in order for characters a text's font lacks
  std::set<std::pair<int, char32_t>> missing_characters;  // (font, character) already reported
  std::string warning_context;  // what is being drawn, named by warnings about text; empty for nothing
  std::u32string shaping_text;  // the characters of a run being shaped, reused from run to run
};

// Where font files are looked for (PDF_set_parameter keys SearchPath,
// FontAFM, FontOutline, StandardFontFolder); kept by the handle across
// documents.
struct pdf_font_files {
  std::vector<std::string> search_paths;
  std::vector<std::pair<std::string, std::string>> afm;      // font name, file
  std::vector<std::pair<std::string, std::string>> outline;  // font name, file
  std::string standard_folder = kPdfStandardFontFolder;      // faces of the standard fonts
};

struct PDF_s {
  pdf_scope scope = pdf_scope::object;
  std::unique_ptr<pdf_document> doc;
  pdf_text_state text;
  pdf_font_files font_files;
  pdf_atomic_output opened_output;  // from PDF_open_output, until PDF_begin_document takes it
  int boxed_lines = 0;              // lines placed by the last PDF_show_boxed
  // The fonts of the document last ended, for PDF_document_fonts.
  std::vector<pdf_font_entry> written_fonts;
  struct {
    int errnum = 0;
    std::string apiname;
    std::string message;
  } last_error;
};

// Scope checks: a kit error when the handle is not in the needed scope.
pdf_document &pdf_require_document(PDF *p);  // document or page scope
pdf_document &pdf_require_page(PDF *p);
// Page scope with no path under construction (state changes, text, images).
pdf_document &pdf_require_page_no_path(PDF *p);

// Adds `value` under `name` in the shared resources' `category` dictionary
// (/Font, /XObject, /ExtGState).
void pdf_add_resource(pdf_document &doc, const char *category, const std::string &name,
                      QPDFObjectHandle value);

// A stream object holding `data` already compressed with Flate.
QPDFObjectHandle pdf_new_flate_stream(pdf_document &doc, std::string_view data);
// The same for a finished page's content, which is compressed and moved out
// of memory to the document's spill file by its worker thread (compressed
// here and kept in memory only when no spill file can be made). The content
// leaves `content`, which is left empty for the next page.
QPDFObjectHandle pdf_new_page_content(pdf_document &doc, pdf_content_stream &content);
