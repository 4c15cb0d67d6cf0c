// Kit errors: each bad call throws pdf_error with its number and operation
// name, and the handle reports the same through PDF_get_errnum/_apiname/_errmsg.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pdf_tool_support.h"

using namespace pdf_test;
using namespace probe;

namespace {

// How far the setup goes before the bad call: `document` has a document open but no page, `page`
// has a page open too.
enum class scope { document, page };

// One row of the table: a call that must fail, the state it needs, and the error number and
// operation name expected from it.
struct error_case {
  const char *what;
  scope where;
  // The second argument is a valid Helvetica handle, for rows that must get past the font check to
  // reach their own error.
  std::function<void(PDF *, int font)> call;
  int errnum;
  const char *apiname;
};

}  // namespace

TEST(PdfKitErrors, BadCallsThrowAndAreRecorded) {
  // Rows do not depend on each other, since the loop below gives each a new handle. When adding
  // one, choose the scope in which nothing but the intended mistake can fail; otherwise another
  // error is reported first.
  const error_case cases[] = {
      {"fill outside a page", scope::document, [](PDF *p, int) { PDF_rect(p, 0, 0, 1, 1); }, PDF_ERR_SCOPE,
       "PDF_rect"},
      {"setcolor outside a page", scope::document,
       [](PDF *p, int) { PDF_setcolor(p, "fill", "rgb", 0, 0, 0, 0); }, PDF_ERR_SCOPE, "PDF_setcolor"},
      {"font handle -1", scope::page, [](PDF *p, int) { PDF_setfont(p, -1, 10); }, PDF_ERR_HANDLE,
       "PDF_setfont"},
      {"unknown font handle", scope::page, [](PDF *p, int) { PDF_stringwidth(p, "x", 42, 10); },
       PDF_ERR_HANDLE, "PDF_stringwidth"},
      {"fallbacks of an unknown font", scope::page, [](PDF *p, int) { PDF_set_font_fallbacks(p, 42, ""); },
       PDF_ERR_HANDLE, "PDF_set_font_fallbacks"},
      {"unknown fallback handle", scope::page,
       [](PDF *p, int) { PDF_set_font_fallbacks(p, PDF_load_font(p, "Courier", 0, "host", ""), "42"); },
       PDF_ERR_HANDLE, "PDF_set_font_fallbacks"},
      {"image handle -1", scope::page, [](PDF *p, int) { PDF_fit_image(p, -1, 0, 0, ""); }, PDF_ERR_HANDLE,
       "PDF_fit_image"},
      {"close image -1", scope::page, [](PDF *p, int) { PDF_close_image(p, -1); }, PDF_ERR_HANDLE,
       "PDF_close_image"},
      {"opacity above 1", scope::page, [](PDF *p, int) { PDF_create_gstate(p, "opacityfill 1.5"); },
       PDF_ERR_OPTION, "PDF_create_gstate"},
      {"opacity not a number", scope::page,
       [](PDF *p, int) { PDF_create_gstate(p, "opacityfill {50%} opacitystroke {50%}"); }, PDF_ERR_OPTION,
       "PDF_create_gstate"},
      {"negative opacity", scope::page, [](PDF *p, int) { PDF_create_gstate(p, "opacitystroke -0.1"); },
       PDF_ERR_OPTION, "PDF_create_gstate"},
      {"unknown blend mode", scope::page, [](PDF *p, int) { PDF_create_gstate(p, "blendmode {Dissolve}"); },
       PDF_ERR_OPTION, "PDF_create_gstate"},
      {"quoted text smuggling an option", scope::page,
       [](PDF *p, int) {
         // In plain braces this text would read as two options, blendmode {Normal} and opacityfill
         // {2}. Quoted, it has to remain a single value, which names no blend mode.
         PDF_create_gstate(p, ("blendmode " + pdf_quote_option("Normal} opacityfill {2")).c_str());
       },
       PDF_ERR_OPTION, "PDF_create_gstate"},
      {"unknown gstate", scope::page, [](PDF *p, int) { PDF_set_gstate(p, 3); }, PDF_ERR_HANDLE,
       "PDF_set_gstate"},
      {"malformed page options", scope::document,
       [](PDF *p, int) { PDF_begin_page_ext(p, 100, 100, "artbox {0 0 10"); }, PDF_ERR_OPTION,
       "PDF_begin_page_ext"},
      {"box with three numbers", scope::document,
       [](PDF *p, int) { PDF_begin_page_ext(p, 100, 100, "trimbox {0 0 10}"); }, PDF_ERR_OPTION,
       "PDF_begin_page_ext"},
      {"page inside a page", scope::page, [](PDF *p, int) { PDF_begin_page_ext(p, 100, 100, ""); },
       PDF_ERR_SCOPE, "PDF_begin_page_ext"},
      {"zero page size", scope::document, [](PDF *p, int) { PDF_begin_page_ext(p, 0, 100, ""); },
       PDF_ERR_PARAMETER, "PDF_begin_page_ext"},
      {"end document inside a page", scope::page, [](PDF *p, int) { PDF_end_document(p, ""); }, PDF_ERR_SCOPE,
       "PDF_end_document"},
      {"restore without save", scope::page, [](PDF *p, int) { PDF_restore(p); }, PDF_ERR_SCOPE,
       "PDF_restore"},
      {"lineto without a point", scope::page, [](PDF *p, int) { PDF_lineto(p, 1, 1); }, PDF_ERR_SCOPE,
       "PDF_lineto"},
      {"state change inside a path", scope::page,
       [](PDF *p, int) {
         // Opens a path, so the line width call that follows is the one refused. The expected
         // operation name makes sure that this call itself succeeds.
         PDF_moveto(p, 0, 0);
         PDF_setlinewidth(p, 2);
       },
       PDF_ERR_SCOPE, "PDF_setlinewidth"},
      {"non-finite coordinate", scope::page, [](PDF *p, int) { PDF_moveto(p, std::nan(""), 0); },
       PDF_ERR_PARAMETER, "PDF_moveto"},
      {"text without a font", scope::page,
       [](PDF *p, int) { PDF_show_boxed(p, "x", 0, 0, 10, 10, "left", ""); }, PDF_ERR_SCOPE,
       "PDF_show_boxed"},
      {"unknown alignment", scope::page,
       [](PDF *p, int font) {
         // Without a font the call would fail with PDF_ERR_SCOPE, as in the row above, before
         // showing how it treats the alignment.
         PDF_setfont(p, font, 10);
         PDF_show_boxed(p, "x", 0, 0, 10, 10, "middle", "");
       },
       PDF_ERR_PARAMETER, "PDF_show_boxed"},
      {"options on a text line", scope::page,
       [](PDF *p, int font) {
         // With a valid font selected, the option string is the one thing left to refuse.
         PDF_setfont(p, font, 10);
         PDF_fit_textline(p, "x", 0, 0, 0, "fitmethod meet");
       },
       PDF_ERR_OPTION, "PDF_fit_textline"},
      {"unknown parameter", scope::page, [](PDF *p, int) { PDF_set_parameter(p, "textrendering", "1"); },
       PDF_ERR_PARAMETER, "PDF_set_parameter"},
      {"bad flag value", scope::page, [](PDF *p, int) { PDF_set_parameter(p, "underline", "yes"); },
       PDF_ERR_PARAMETER, "PDF_set_parameter"},
      {"unknown value", scope::page, [](PDF *p, int) { PDF_set_value(p, "textrise", 1); }, PDF_ERR_PARAMETER,
       "PDF_set_value"},
      {"zero horizontal scaling", scope::page, [](PDF *p, int) { PDF_set_value(p, "horizscaling", 0); },
       PDF_ERR_PARAMETER, "PDF_set_value"},
      {"unknown colour space", scope::page, [](PDF *p, int) { PDF_setcolor(p, "fill", "lab", 0, 0, 0, 0); },
       PDF_ERR_PARAMETER, "PDF_setcolor"},
      {"bad font options", scope::document,
       [](PDF *p, int) { PDF_load_font(p, "Helvetica", 0, "host", "embedding"); }, PDF_ERR_OPTION,
       "PDF_load_font"},
  };
  temp_dir dir;
  for (const error_case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new handle for each row, so an error recorded by one cannot satisfy the checks of the
    // next, and no open path or page carries over.
    handle p;
    begin(p, dir.file("errors.pdf"));
    // Loaded before the page begins, so rows of both scopes receive a usable handle.
    int font = PDF_load_font(p, "Helvetica", 0, "host", "");
    if (c.where == scope::page) PDF_begin_page_ext(p, 100, 100, "");
    // Caught by hand instead of with EXPECT_THROW because the fields of the exception are compared
    // too.
    try {
      c.call(p, font);
      // Records a failure without throwing, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const pdf_error &error) {
      EXPECT_EQ(error.errnum, c.errnum) << error.message;
      EXPECT_EQ(error.apiname, c.apiname);
      EXPECT_FALSE(error.message.empty());
      // The handle must still answer after the throw, and reading the number must not clear the
      // name and message read next.
      EXPECT_EQ(PDF_get_errnum(p), c.errnum);
      EXPECT_STREQ(PDF_get_apiname(p), c.apiname);
      EXPECT_EQ(std::string(PDF_get_errmsg(p)), error.message);
    }
  }
  // The handles were destroyed at the end of their rounds, so a file found now, temporary or
  // final, was left behind by a failed document.
  EXPECT_TRUE(dir.entries().empty()) << "a failed document left a file";
}

TEST(PdfKitErrors, BadDocumentOptionsAndNullHandle) {
  temp_dir dir;
  handle p;
  // Version 1.6 is refused although its neighbours 1.5 and 1.7 are accepted, so the check cannot
  // be a simple range.
  EXPECT_THROW(PDF_begin_document(p, dir.file("x.pdf").c_str(), 0, "compatibility 1.6"), pdf_error);
  // An option name without its value. The same handle is used again, so the first refusal must not
  // block another attempt.
  EXPECT_THROW(PDF_begin_document(p, dir.file("x.pdf").c_str(), 0, "userpassword"), pdf_error);
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_THROW(PDF_fill(nullptr), pdf_error);
  // There is no handle to keep a record in, yet the getter must accept null and answer with the
  // handle error.
  EXPECT_EQ(PDF_get_errnum(nullptr), PDF_ERR_HANDLE);
}

TEST(PdfKitErrors, FailedLoadsReturnMinusOneWithoutThrowing) {
  temp_dir dir;
  handle p;
  begin(p, dir.file("loads.pdf"));
  // A font that cannot be found is an ordinary result, reported as -1, while malformed options to
  // the same function throw, as the table above shows.
  EXPECT_EQ(PDF_load_font(p, "NoSuchFont", 0, "host", ""), -1);
  EXPECT_STREQ(PDF_get_apiname(p), "PDF_load_font");
  EXPECT_EQ(PDF_load_image(p, "png", dir.file("missing.png").c_str(), 0, ""), -1);
  // The later failure must replace the name recorded for the font.
  EXPECT_STREQ(PDF_get_apiname(p), "PDF_load_image");
  EXPECT_NE(std::string(PDF_get_errmsg(p)).find("missing.png"), std::string::npos);
}
