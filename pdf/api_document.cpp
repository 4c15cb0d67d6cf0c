// Document-level operations: handle, document, information, parameters,
// font and image loading, errors.
#include <cmath>
#include <cstring>

#include "document_writer.h"
#include "kit_error.h"
#include "number_format.h"
#include "option_list.h"
#include "pdflib.h"

namespace {

// A (text, len) argument: len 0 means NUL-terminated.
std::string text_argument(const char *text, int len) {
  // A null text gives an empty string whatever `len` says, so even a negative length passes here;
  // the length is checked only once there is a text.
  if (text == nullptr) return std::string();
  if (len < 0) pdf_fail(PDF_ERR_PARAMETER, "Negative string length %d.", len);
  // With a positive `len` exactly that many bytes are copied, embedded NULs included, so the
  // caller's buffer must hold that many.
  return len > 0 ? std::string(text, static_cast<std::size_t>(len)) : std::string(text);
}

// Null and "" are refused alike, so callers can compare or store the result without checking it
// again.
std::string required_text(const char *text, const char *what) {
  if (text == nullptr || *text == '\0') pdf_fail(PDF_ERR_PARAMETER, "Empty %s.", what);
  return text;
}

// "name=file" as given to FontAFM and FontOutline.
std::pair<std::string, std::string> font_file_entry(const std::string &value, const char *key) {
  std::size_t equals = value.find('=');
  // The split is at the first "=", so "Body=a=b.afm" gives the name "Body" and the file "a=b.afm".
  // "=b.afm", "Body" and "Body=" are all refused.
  if (equals == 0 || equals == std::string::npos || equals + 1 == value.size())
    pdf_fail(PDF_ERR_PARAMETER, "Parameter '%s' must be 'name=file', not '%s'.", key, value.c_str());
  return {value.substr(0, equals), value.substr(equals + 1)};
}

// "fallbackfonts" (or the list of `key`): font handles separated by
// blanks, each loaded already.
std::vector<int> font_handles(pdf_document &doc, const std::string &value,
                              const char *key = "fallbackfonts") {
  std::vector<int> handles;
  for (double number : pdf_option_number_list(value, key)) {
    const int handle = static_cast<int>(number);
    // The list parser yields doubles. Casting back and comparing catches fractions: 2.5 becomes 2,
    // which differs from 2.5, so it fails instead of silently selecting font 2.
    if (handle != number)
      pdf_fail(PDF_ERR_HANDLE, "Font handle %s is not valid.", pdf_number_text(number).c_str());
    // The returned font is dropped; the call is made for its check of the handle.
    pdf_font_at(doc, handle);
    handles.push_back(handle);
  }
  return handles;
}

// Anything that matches neither word, such as "1" or the empty text that stands for a null value,
// is an error rather than false.
bool flag_value(const std::string &value, const char *key) {
  if (pdf_iequals(value, "true")) return true;
  if (pdf_iequals(value, "false")) return false;
  pdf_fail(PDF_ERR_PARAMETER, "Parameter '%s' must be true or false, not '%s'.", key, value.c_str());
}

// Zero scaling would make every width zero and the layout divide by it.
double horizontal_scaling(double percent) {
  // Only exactly 0 is refused; negative percentages pass.
  if (percent == 0) pdf_fail(PDF_ERR_PARAMETER, "Horizontal scaling must not be 0.");
  return percent;
}

// Opens `out` for `path`; when it cannot, records the reason as the error
// of `apiname` and returns false.
bool open_output(PDF *p, pdf_atomic_output &out, const std::string &path, const char *apiname) {
  // Failure to open is recorded on the handle rather than raised with pdf_fail, so the API call
  // can return -1 to its caller.
  if (pdf_atomic_open(out, path)) return true;
  pdf_error error(PDF_ERR_IO, "", "Cannot create file '" + path + "': " + out.error);
  pdf_record_error(p, error, apiname);
  return false;
}

// Puts the handle back into the state in which a document can be begun. It serves deletion, a
// failed end and a successful one, and does nothing harmful when no document is open. Text state,
// font file settings and `written_fonts` are kept.
void end_open_document(PDF *p) {
  // The output is a member of the document, so it has to be discarded before the reset destroys
  // it.
  if (p->doc) pdf_atomic_discard(p->doc->output);
  p->doc.reset();
  p->scope = pdf_scope::object;
}

}  // namespace

PDF *PDF_new(void) {
  try {
    return new PDF_s();
  } catch (const std::bad_alloc &) {
    // There is no handle yet to record an error on, so running out of memory is reported as null.
    return nullptr;
  }
}

void PDF_delete(PDF *p) {
  if (p == nullptr) return;
  // A document still open at this point is dropped, not written; only PDF_end_document writes one.
  end_open_document(p);
  delete p;
}

int PDF_begin_document(PDF *p, const char *filename, int len, const char *optlist) {
  return pdf_run_api(p, "PDF_begin_document", [&] {
    if (p->scope != pdf_scope::object) pdf_fail(PDF_ERR_SCOPE, "A document is already open.");
    std::string path = text_argument(filename, len);
    // The document is built in a local and attached to the handle only after its options are
    // accepted and its output is open. A failure before that leaves the handle in object scope
    // without a document.
    std::unique_ptr<pdf_document> doc = pdf_document_create(optlist);
    // An output opened beforehand by PDF_open_output is taken over only when the paths are equal
    // as text: "out.pdf" and "./out.pdf" differ, and a new output is then opened.
    if (pdf_atomic_is_open(p->opened_output) && p->opened_output.path == path)
      doc->output = std::move(p->opened_output);
    else if (!open_output(p, doc->output, path, "PDF_begin_document"))
      return -1;
    p->doc = std::move(doc);
    // Text settings start afresh with each document, so spacing, scaling or underline set before
    // this call are lost.
    p->text = pdf_text_state();
    p->scope = pdf_scope::document;
    return 1;
  });
}

int PDF_open_output(PDF *p, const char *filename, int len) {
  return pdf_run_api(p, "PDF_open_output", [&] {
    if (p->scope != pdf_scope::object) pdf_fail(PDF_ERR_SCOPE, "A document is already open.");
    // The output waits in the handle for PDF_begin_document; the scope stays `object`.
    return open_output(p, p->opened_output, text_argument(filename, len), "PDF_open_output") ? 1 : -1;
  });
}

void PDF_end_document(PDF *p, const char *optlist) {
  pdf_run_api(p, "PDF_end_document", [&] {
    if (p->scope != pdf_scope::document)
      pdf_fail(PDF_ERR_SCOPE, "No document open, or a page is still open.");
    // This runs before the try block, so options that raise an error leave the document open and
    // the call can be repeated.
    pdf_parse_options(optlist, {});
    try {
      pdf_fonts_finish(*p->doc);
      // The list is copied to the handle because the document that holds the fonts is destroyed
      // below, while PDF_document_fonts still has to answer afterwards.
      p->written_fonts = pdf_font_entries(*p->doc);
      pdf_document_write(*p->doc);
    } catch (...) {
      // A failed write also closes the document, so the handle can begin another; the error then
      // travels on to pdf_run_api.
      end_open_document(p);
      throw;
    }
    end_open_document(p);
  });
}

void PDF_set_info(PDF *p, const char *key, const char *value) {
  pdf_run_api(p, "PDF_set_info", [&] {
    pdf_document &doc = pdf_require_document(p);
    std::string name = required_text(key, "information key");
    // Keys are compared exactly, so "Title" and "title" are two entries. Setting a key again
    // replaces its value in place, and a null value stores an empty text rather than removing the
    // entry.
    for (auto &entry : doc.info)
      if (entry.first == name) {
        entry.second = value ? value : "";
        return;
      }
    doc.info.emplace_back(name, value ? value : "");
  });
}

void PDF_set_parameter(PDF *p, const char *key, const char *value) {
  pdf_run_api(p, "PDF_set_parameter", [&] {
    std::string name = required_text(key, "parameter name");
    std::string text = value ? value : "";
    // SearchPath, FontAFM and FontOutline add to their lists on each call, while the other
    // parameters replace the previous value. Only fallbackfonts and warningcontext need an open
    // document.
    if (pdf_iequals(name, "SearchPath"))
      p->font_files.search_paths.push_back(text);
    else if (pdf_iequals(name, "FontAFM"))
      p->font_files.afm.push_back(font_file_entry(text, "FontAFM"));
    else if (pdf_iequals(name, "FontOutline"))
      p->font_files.outline.push_back(font_file_entry(text, "FontOutline"));
    else if (pdf_iequals(name, "StandardFontFolder"))
      p->font_files.standard_folder = required_text(value, "standard font folder");
    else if (pdf_iequals(name, "fallbackfonts"))
      pdf_require_document(p).fallback_fonts = font_handles(pdf_require_document(p), text);
    else if (pdf_iequals(name, "underline"))
      p->text.underline = flag_value(text, "underline");
    else if (pdf_iequals(name, "hyphenate"))
      p->text.hyphenate = flag_value(text, "hyphenate");
    else if (pdf_iequals(name, "overline"))
      p->text.overline = flag_value(text, "overline");
    else if (pdf_iequals(name, "strikeout"))
      p->text.strikeout = flag_value(text, "strikeout");
    else if (pdf_iequals(name, "warningcontext"))
      pdf_require_document(p).warning_context = text;
    else
      pdf_fail(PDF_ERR_PARAMETER, "Unknown parameter '%s'.", name.c_str());
  });
}

void PDF_set_value(PDF *p, const char *key, double value) {
  pdf_run_api(p, "PDF_set_value", [&] {
    std::string name = required_text(key, "value name");
    // Checked before the name is looked at. A NaN would otherwise get past horizontal_scaling,
    // since it does not compare equal to 0.
    if (!std::isfinite(value))
      pdf_fail(PDF_ERR_PARAMETER, "Value '%s' is not a finite number.", name.c_str());
    if (pdf_iequals(name, "charspacing"))
      p->text.charspacing = value;
    else if (pdf_iequals(name, "wordspacing"))
      p->text.wordspacing = value;
    else if (pdf_iequals(name, "horizscaling"))
      p->text.horizscaling = horizontal_scaling(value);
    else if (pdf_iequals(name, "leading"))
      p->text.leading = value;
    else
      pdf_fail(PDF_ERR_PARAMETER, "Unknown value '%s'.", name.c_str());
  });
}

double PDF_get_value(PDF *p, const char *key, double) {
  return pdf_run_api(p, "PDF_get_value", [&]() -> double {
    std::string name = required_text(key, "value name");
    if (pdf_iequals(name, "charspacing")) return p->text.charspacing;
    if (pdf_iequals(name, "wordspacing")) return p->text.wordspacing;
    if (pdf_iequals(name, "horizscaling")) return p->text.horizscaling;
    if (pdf_iequals(name, "leading")) return p->text.leading;
    // Can be read but not set: PDF_set_value does not know this name.
    if (pdf_iequals(name, "boxedlines")) return p->boxed_lines;
    pdf_fail(PDF_ERR_PARAMETER, "Unknown value '%s'.", name.c_str());
  });
}

int PDF_load_font(PDF *p, const char *fontname, int len, const char *encoding, const char *optlist) {
  return pdf_run_api(p, "PDF_load_font", [&] {
    pdf_document &doc = pdf_require_document(p);
    std::string name = text_argument(fontname, len);
    std::string error;
    int handle = pdf_font_load(doc, p->font_files, name, encoding ? encoding : "", optlist, error);
    // A negative handle is both recorded as the last error and returned, whereas a bad length goes
    // through pdf_fail.
    if (handle < 0) {
      pdf_error failure(PDF_ERR_HANDLE, "", error);
      pdf_record_error(p, failure, "PDF_load_font");
    }
    return handle;
  });
}

void PDF_set_font_fallbacks(PDF *p, int font, const char *handles) {
  pdf_run_api(p, "PDF_set_font_fallbacks", [&] {
    pdf_document &doc = pdf_require_document(p);
    // Must come before the next line, which uses the handle directly as an index.
    pdf_font_at(doc, font);
    doc.fonts.fonts[font].fallback_fonts = font_handles(doc, handles ? handles : "", "handles");
  });
}

double PDF_info_font(PDF *p, int font, const char *keyword, const char *optlist) {
  return pdf_run_api(p, "PDF_info_font", [&]() -> double {
    pdf_document &doc = pdf_require_document(p);
    pdf_parse_options(optlist, {});
    const pdf_loaded_font &loaded = pdf_font_at(doc, font);
    std::string name = required_text(keyword, "keyword");
    if (pdf_iequals(name, "embedded")) return loaded.embedded ? 1 : 0;
    pdf_fail(PDF_ERR_PARAMETER, "Unknown keyword '%s'.", name.c_str());
  });
}

int PDF_load_image(PDF *p, const char *imagetype, const char *filename, int len, const char *optlist) {
  return pdf_run_api(p, "PDF_load_image", [&] {
    pdf_document &doc = pdf_require_document(p);
    std::string path = text_argument(filename, len);
    std::string error;
    // A null image type is passed on as an empty text.
    int handle = pdf_image_load(doc, imagetype ? imagetype : "", path, optlist, error);
    if (handle < 0) {
      pdf_error failure(PDF_ERR_IO, "", error);
      pdf_record_error(p, failure, "PDF_load_image");
    }
    return handle;
  });
}

void PDF_close_image(PDF *p, int image) {
  pdf_run_api(p, "PDF_close_image", [&] { pdf_image_close(pdf_require_document(p), image); });
}

int PDF_get_errnum(PDF *p) {
  // The error getters read the handle directly instead of going through pdf_run_api, and each has
  // an answer for a null handle.
  return p ? p->last_error.errnum : PDF_ERR_HANDLE;
}

const char *PDF_get_apiname(PDF *p) {
  return p ? p->last_error.apiname.c_str() : "";
}

const char *PDF_get_errmsg(PDF *p) {
  // The pointer refers to the string inside the handle, so it must be copied if it is to outlive
  // the next recorded error or PDF_delete.
  return p ? p->last_error.message.c_str() : "No PDF handle given.";
}

std::vector<pdf_font_entry> PDF_document_fonts(PDF *p) {
  return pdf_run_api(p, "PDF_document_fonts", [&] {
    // Without an open document the answer is the list saved by PDF_end_document; during one it is
    // built from the fonts loaded so far.
    if (p->scope == pdf_scope::object) return p->written_fonts;
    return pdf_font_entries(pdf_require_document(p));
  });
}
