// Text widths and the font lookup, through a PDF document that exists: the
// fourteen standard fonts load on first use, declared fonts come first.
#include <unistd.h>

#include <cstring>
#include <string>

#include "draw/text_markup.h"
#include "expr/attribute.h"
#include "expr_support.h"
#include "model/font_lookup.h"
#include "pdflib.h"

namespace {

class StrwidthTest : public ExprTest {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    char pattern[] = "/tmp/tq_strwidth_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    pdf_ = PDF_new();
    ASSERT_NE(pdf_, nullptr);
    std::string file = dir_ + "/widths.pdf";
    ASSERT_EQ(PDF_begin_document(pdf_, file.c_str(), 0, ""), 1);
    PDF_begin_page_ext(pdf_, 595, 842, "");
    main_->pdf = pdf_;
    messages().clear();
  }

  void TearDown() override {
    PDF_end_page_ext(pdf_, "");
    PDF_end_document(pdf_, "");
    PDF_delete(pdf_);
    main_->pdf = nullptr;
    main_->fonts.clear();
    unlink((dir_ + "/widths.pdf").c_str());
    rmdir(dir_.c_str());
    ExprTest::TearDown();
  }

  // Declares a font under `id` with the given handle, as the document does
  // for the fonts of the deck description.
  void declare_font(const char *id, int handle) {
    auto font = std::make_unique<tq_font>();
    font->id = id;
    font->handle = handle;
    main_->fonts.push_back(std::move(font));
  }

  PDF *pdf_ = nullptr;
  std::string dir_;
};

TEST_F(StrwidthTest, WidthsFromTheStandardFontMetrics) {
  // Helvetica: a and b 556, c 500 thousandths of the size; Courier: 600 each.
  const struct {
    const char *text, *expected;
  } cases[] = {
      {"strwidth(\"Helvetica\", 10pt, \"abc\")", "measure 16.12 pt"},
      {"strwidth(\"Helvetica\", 1cm, \"abc\")", "measure 45.6916 pt"},
      {"strwidth(\"Courier\", 10pt, \"abc\")", "measure 18 pt"},
      {"strwidth(\"Courier\", 10pt, \"\")", "measure 0 pt"},
      {"strwidth(\"Helvetica\", 10pt, \"ab\") + 1mm", "measure 13.9545 pt"},
  };
  for (const auto &c : cases) EXPECT_EQ(eval(c.text), c.expected) << c.text;
  EXPECT_EQ(logged(), "");
}

TEST_F(StrwidthTest, StandardFontIsLoadedOnce) {
  int first = tq_get_font(main_, "Helvetica");
  EXPECT_GE(first, 0);
  EXPECT_EQ(tq_get_font(main_, "Helvetica"), first);
  EXPECT_EQ(eval("strwidth(\"Helvetica\", 10pt, \"a\")"), "measure 5.56 pt");
  ASSERT_EQ(main_->fonts.size(), 1u);
  auto *record = main_->fonts[0].get();
  EXPECT_STREQ(tq_c_str(record->id), "Helvetica");
  EXPECT_EQ(record->handle, first);
  EXPECT_EQ(tq_c_str(record->metrics), nullptr);
  EXPECT_EQ(tq_c_str(record->outline), nullptr);
  EXPECT_NE(tq_get_font(main_, "Times-Roman"), first);
  EXPECT_EQ(main_->fonts.size(), 2u);
}

TEST_F(StrwidthTest, DeclaredFontComesBeforeTheStandardOne) {
  int courier = tq_get_font(main_, "Courier");
  declare_font("Helvetica", courier);
  EXPECT_EQ(eval("strwidth(\"Helvetica\", 10pt, \"abc\")"), "measure 18 pt");
  EXPECT_EQ(main_->fonts.size(), 2u);
}

TEST_F(StrwidthTest, DefaultFontWhenNoNameIsGiven) {
  EXPECT_EQ(tq_get_font(main_, nullptr), -1);
  EXPECT_EQ(logged(), "card [WARN] tq_get_font: No font name.");
  main_->default_font = "Times-Bold";
  int handle = tq_get_font(main_, nullptr);
  EXPECT_GE(handle, 0);
  EXPECT_EQ(tq_get_font(main_, "Times-Bold"), handle);
  EXPECT_EQ(main_->fonts.size(), 1u);
  main_->default_font.reset();
}

TEST_F(StrwidthTest, MarkupIsMeasuredInItsFaces) {
  // With the document's markup reader: "a " and " b" in Helvetica (834),
  // "bold" in Helvetica-Bold (b, o, d 611, l 278: 2111); a line break
  // measures nothing.
  main_->markup_width = tq_markup_width;
  const struct {
    const char *text, *expected;
  } cases[] = {
      {"strwidth(\"Helvetica\", 10pt, \"a <b>bold</b> b\")", "measure 37.79 pt"},
      {"strwidth(\"Helvetica\", 10pt, \"x<b>b</b>\")", "measure 11.11 pt"},
      {"strwidth(\"Helvetica\", 10pt, \"ab<br/>c\")", "measure 16.12 pt"},
  };
  for (const auto &c : cases) EXPECT_EQ(eval(c.text), c.expected) << c.text;
  EXPECT_EQ(logged(), "");
  // Text that is no sound markup is measured as it stands, as without the
  // reader.
  for (const char *text :
       {"strwidth(\"Helvetica\", 10pt, \"a < b\")", "strwidth(\"Helvetica\", 10pt, \"<blink>a</blink>\")",
        "strwidth(\"Helvetica\", 10pt, \"a <b>b\")"}) {
    main_->markup_width = tq_markup_width;
    std::string with_reader = eval(text);
    main_->markup_width = nullptr;
    EXPECT_EQ(with_reader, eval(text)) << text;
  }
  EXPECT_EQ(eval("strwidth(\"Helvetica\", 10pt, \"a < b\")"), "measure 22.52 pt");
}

TEST_F(StrwidthTest, Refusals) {
  const struct {
    const char *text, *warnings;
  } cases[] = {
      {"strwidth(\"helvetica\", 10pt, \"a\")",
       "card [WARN] tq_get_font: Unable to find the font 'helvetica'. | "
       "expr [WARN] tq_expr_f_strwidth: Unknown font 'helvetica'."},
      {"strwidth(1, 10pt, \"a\")", "expr [WARN] tq_expr_f_strwidth: Invalid parameter."},
      {"strwidth(\"Courier\", 10, \"a\")", "expr [WARN] tq_expr_f_strwidth: Invalid parameter."},
      {"strwidth(\"Courier\", 10pt, 1)", "expr [WARN] tq_expr_f_strwidth: Invalid parameter."},
      {"strwidth(\"Courier\", 10pt)",
       "expr [WARN] tq_expr_get_func: Wrong arguments count to function 'strwidth'."},
  };
  for (const auto &c : cases) {
    messages().clear();
    EXPECT_EQ(eval(c.text), "failed") << c.text;
    EXPECT_EQ(logged(), c.warnings) << c.text;
  }
  EXPECT_EQ(main_->fonts.size(), 0u);
}

TEST_F(StrwidthTest, NoDocumentNoWidth) {
  main_->pdf = nullptr;
  EXPECT_EQ(eval("strwidth(\"Helvetica\", 10pt, \"a\")"), "failed");
  EXPECT_EQ(logged(), "expr [WARN] tq_expr_f_strwidth: Unknown font 'Helvetica'.");
  EXPECT_EQ(main_->fonts.size(), 0u);
  main_->pdf = pdf_;
}

TEST_F(StrwidthTest, KitErrorLeavesNothingBehind) {
  // A bad handle makes the kit throw through the evaluation; the values read
  // so far are released and the default unit is restored on the way out.
  declare_font("Broken", 9999);
  main_->default_unit = TQ_INCH;
  tq_expr_value value;
  EXPECT_THROW(tq_eval_attribute(main_, "\"w\" + string(strwidth(\"Broken\", 10pt, \"abc\")) + \"x\"", &value,
                                 TQ_MILLIMETER),
               pdf_error);
  EXPECT_EQ(main_->default_unit, TQ_INCH);
}

}  // namespace
