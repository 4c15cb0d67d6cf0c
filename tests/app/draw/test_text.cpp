// Text content, text definitions and the word layout, driven directly on a
// model with a PDF document open on a page, with the log captured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/drawers.h"
#include "draw/text.h"
#include "draw/text_content.h"
#include "draw/text_define.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "pdflib.h"
#include "ydom.h"
#include "ylog.h"
#include "ymalloc.h"

namespace {

// The log callback is a lambda without captures and cannot reach the fixture, so the lines live in
// static storage. They outlast a test, which is why SetUp clears them first.
std::vector<std::string> &captured() {
  static std::vector<std::string> lines;
  return lines;
}

// Gives each test a fresh model whose PDF has a page open from SetUp to TearDown, because setting
// a font and laying out text need a page. Tests feed it XML and then look at the captured log, the
// stored definitions or the sizes returned.
class TextModel : public testing::Test {
 protected:
  void SetUp() override {
    captured().clear();
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback([](const char *line) { captured().push_back(line); });
    // Leftover characters are reported at the info level, so a higher threshold would hide the
    // message that one test counts.
    ylog_set_level(YLOG_INFO);
    main_ = new tq_main();
    main_->default_unit = TQ_MILLIMETER;
    main_->default_font = "Helvetica";
    ASSERT_EQ(tq_expr_init(main_), 1);
    path_ = testing::TempDir() + "tq_text_unit.pdf";
    main_->pdf = PDF_new();
    ASSERT_EQ(PDF_begin_document(main_->pdf, path_.c_str(), 0, ""), 1);
    PDF_begin_page_ext(main_->pdf, 200, 200, "");
    doc_ = ydom_new();
  }

  void TearDown() override {
    // The page has to end before the document and the document before the handle is deleted; only
    // then is the written file removed.
    PDF_end_page_ext(main_->pdf, "");
    PDF_end_document(main_->pdf, "");
    PDF_delete(main_->pdf);
    // Cleared so that tq_free_main does not find a handle that has already been deleted.
    main_->pdf = nullptr;
    std::remove(path_.c_str());
    ydom_del(doc_);
    tq_free_main(main_);
    ylog_reset(YLOG_WARN);
  }

  // The root element of `xml`, kept for the test's length.
  ydom_node_t *element(const std::string &xml) {
    // Deletes the previous document, so a node returned by an earlier call must no longer be used.
    ydom_del(doc_);
    doc_ = ydom_new();
    EXPECT_EQ(ydom_read_memory(doc_, xml.c_str()), 1);
    return ydom_node_first_child(doc_->root);
  }

  // Counts the lines that contain the text; a line holding it twice still counts once.
  static int logged(const std::string &text) {
    int count = 0;
    for (const std::string &line : captured()) count += line.find(text) != std::string::npos;
    return count;
  }

  // A new definition is appended, so it is the last one in the list. The model keeps ownership of
  // it.
  tq_text_def *define(const std::string &xml) {
    EXPECT_EQ(tq_put_text_define(main_, element(xml)), 1);
    return main_->text_defs.back().get();
  }

  // What remains of the definition, pieces joined by "|".
  static std::string remaining(tq_text_def *def) {
    std::string text;
    // Consumed content is not erased but skipped by position: the first live block, the first live
    // piece in it, and an offset into that piece's text. Once "aa " has been written, "aa bb cc"
    // therefore reads as "bb cc".
    for (uint32_t b = def->first; b < def->blocks.size(); ++b) {
      tq_text_block *block = def->blocks[b].get();
      for (uint32_t p = block->first; p < block->pieces.size(); ++p) {
        tq_text_piece *piece = block->pieces[p].get();
        text += "|";
        if (piece->kind == TQ_PIECE_TEXT)
          text += piece->text ? piece->text + piece->offset : "(none)";
        else
          text += piece->kind == TQ_PIECE_LINE ? "<br>" : "<p>";
      }
    }
    return text;
  }

  // Only the size of the area varies. Repeated calls with one definition go on where the last call
  // stopped.
  void write(tq_text_def *def, double width, double height) {
    tq_write_words_in_area(main_, def, {TQ_POINT, 10}, {TQ_POINT, 10}, {TQ_POINT, width}, {TQ_POINT, height});
  }

  tq_main *main_ = nullptr;
  ydom_t *doc_ = nullptr;
  std::string path_;
};

struct content_case {
  const char *xml;
  const char *text;
};

// A br gives one line break and a p two, in any case, and the word inside the P is dropped. An
// unknown element, a comment and a CDATA section leave nothing. The parser turns "&amp;nbsp;" into
// "&nbsp;", which becomes a blank only in lower case. A value that cannot be evaluated adds
// nothing, and the text after it is kept.
TEST_F(TextModel, ContentAssembly) {
  tq_expr_set_scalar(main_, "pi", 3.14159);
  const content_case cases[] = {
      {"<text>a<br/>b</text>", "a\nb"},
      {"<text>a<P>word</P>b</text>", "a\n\nb"},
      {"<text>a<BR/>b<x>c</x><!-- d --><![CDATA[e]]></text>", "a\nb"},
      {"<text>x=<value precision=\"2\">$pi</value>;<value>$pi</value></text>", "x=3.14;3.141590"},
      {"<text>a&amp;nbsp;b&amp;NBSP;c</text>", "a b&NBSP;c"},
      {"<text><value>$missing</value>z</text>", "z"},
      {"<text><value>1mm</value></text>", "1.000000mm"},
  };
  for (const content_case &c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(tq_text_content(main_, element(c.xml)), c.text);
    // A precision given on one value must not leak into the next: the second $pi is printed with
    // six decimals again, and the model is back at -1 after the call.
    EXPECT_EQ(main_->expr.precision, -1);
  }
}

// In Helvetica at 10 pt "one two" is about 35 pt wide. A 30 pt box with room for one line keeps
// "one" and leaves the 3 characters of "two"; at 100 pt nothing is left, so nothing is logged.
TEST_F(TextModel, LeftoverCharactersAreLoggedAtInfo) {
  ydom_node_t *text = element(
      "<text x=\"0\" y=\"0\" width=\"30pt\" height=\"12pt\" size=\"10\" color=\"#000000\">one two</text>");
  tq_put_text(main_, nullptr, nullptr, text, {TQ_POINT, 0}, {TQ_POINT, 0});
  EXPECT_EQ(logged("[INFO] tq_put_text: There is 3 characters out of the text box [line 1]."), 1);
  // Without this the message of the first call would still be counted below.
  captured().clear();
  ydom_node_set_attribute(text, "width", "100pt");
  tq_put_text(main_, nullptr, nullptr, text, {TQ_POINT, 0}, {TQ_POINT, 0});
  EXPECT_EQ(logged("characters out of the text box"), 0);
}

// The starting size, the height of the box and the size at which the descent must stop.
struct fit_case {
  double size, height, reached;
};

TEST_F(TextModel, ShrinkToFitStepsByTwoPoints) {
  int font = PDF_load_font(main_->pdf, "Helvetica", 0, "host", "");
  // With a spacing of 1, three lines need three times the size. From 11 in a height of 25, 11
  // needs 33 and 9 needs 27, so 7 with 21 is the first to fit. A size of 2 or less ends the
  // descent even if the text does not fit, hence 1 or 2 in the lowest boxes.
  const fit_case cases[] = {{11, 40, 11}, {11, 25, 7}, {11, 10, 3}, {11, 1, 1}, {12, 1, 2}, {2, 0.1, 2}};
  for (const fit_case &c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(tq_shrink_to_fit(main_->pdf, font, "a\nb\nc", {0, 0, 100, c.height}, "left", c.size, 1),
              c.reached);
  }
}

// The 2-point descent measured one size at a time, as the reference.
double descend_by_two(PDF *pdf, int font, const std::string &text, const tq_text_box &box, const char *align,
                      double size, double space) {
  for (;; size -= 2) {
    // The layout takes font, size and leading from the state of the page, so both have to be set
    // again before each measurement.
    PDF_setfont(pdf, font, size);
    PDF_set_value(pdf, "leading", size * space);
    // Sizes of 2 and below are returned without being measured, so the result may still not fit.
    // Written as a negation, the test also ends the loop on a NaN.
    if (!(size > 2)) return size;
    // A blind layout draws nothing and returns the number of characters that found no room; zero
    // means that the text fits.
    if (PDF_show_boxed(pdf, text.c_str(), box.x, box.y, box.width, box.height, align, "blind") == 0)
      return size;
  }
}

// Runs 200 combinations, among them empty and blank texts and boxes without width or height.
TEST_F(TextModel, ShrinkToFitReachesTheSizeOfTheTwoPointDescent) {
  int font = PDF_load_font(main_->pdf, "Helvetica", 0, "host", "");
  const char *texts[] = {"a\nb\nc", "Some words that wrap over several lines of the box", "", "    "};
  const tq_text_box boxes[] = {{0, 0, 100, 40}, {0, 0, 30, 300}, {0, 0, 200, 0}, {0, 0, 0, 0}, {0, 0, 5, 5}};
  const char *aligns[] = {"left", "fulljustify"};
  for (const char *text : texts)
    for (const tq_text_box &box : boxes)
      for (double size : {2.5, 11.0, 71.3, 150.0, 400.0})
        for (const char *align : aligns) {
          SCOPED_TRACE(std::string(text) + " in " + std::to_string(box.width) + "x" +
                       std::to_string(box.height) + " from " + std::to_string(size) + " " + align);
          double expected = descend_by_two(main_->pdf, font, text, box, align, size, 1.2);
          // Compared exactly, with no tolerance: any shortcut has to arrive at the same double as
          // the repeated subtraction, also from 71.3.
          EXPECT_EQ(tq_shrink_to_fit(main_->pdf, font, text, box, align, size, 1.2), expected);
        }
}

// A huge starting size is not stepped down 2 points at a time: the result is
// still the largest size of the descent that fits.
TEST_F(TextModel, ShrinkToFitFromAHugeSizeEndsAtTheFirstSizeThatFits) {
  int font = PDF_load_font(main_->pdf, "Helvetica", 0, "host", "");
  // Stepping down from here would take about half a trillion layouts, so the reference cannot
  // start at the top. The result is instead checked for lying on the same grid of 2 points and
  // against its upper neighbour.
  const double huge = 999999999999;
  const char *text = "Some words that wrap over several lines";
  for (const tq_text_box &box :
       {tq_text_box{0, 0, 100, 50}, tq_text_box{0, 0, 200, 0}, tq_text_box{0, 0, 20, 1e6}}) {
    SCOPED_TRACE(std::to_string(box.width) + "x" + std::to_string(box.height));
    double reached = tq_shrink_to_fit(main_->pdf, font, text, box, "left", huge, 1);
    // At 2 or less the descent has given up without measuring, and the checks below would prove
    // nothing about fitting.
    ASSERT_GT(reached, 2);
    EXPECT_EQ(std::fmod(huge - reached, 2), 0) << reached;
    // Started one step higher, the reference must reject reached + 2 and accept reached. If the
    // higher size fitted too, it would be returned and the comparison would fail.
    EXPECT_EQ(descend_by_two(main_->pdf, font, text, box, "left", reached + 2, 1), reached) << reached;
  }
}

// A block needs a usable size: the third has none and the fourth a negative one, so both are
// dropped with a warning each, which makes the two size warnings at the end. A bad h-scale costs
// only that setting, and its block stays.
TEST_F(TextModel, DefinitionStylesAndPieces) {
  tq_expr_set_scalar(main_, "n", 2.5);
  tq_text_def *def = define(
      "<text-define id=\"d\">"
      "<block size=\"10\" font=\"Times-Roman\" color=\"#ff0000\" space=\"1.5\" underline=\"YES\" "
      "overline=\"1\" "
      "strikeout=\"true\" char-space=\"1pt\" h-scale=\"80\">a b<br/>c<p/><value precision=\"1\">$n</value>"
      "<value>$n<x/>bad +</value><other/></block>"
      "<block size=\"3mm\" h-scale=\"#fff\">z</block>"
      "<block>dropped</block><block size=\"-1\">dropped</block>"
      "</text-define>");
  // An assertion rather than an expectation, because both blocks are accessed by index below.
  ASSERT_EQ(def->blocks.size(), 2u);
  tq_text_block *first = def->blocks[0].get();
  const tq_fontdef &style = *first->style;
  EXPECT_STREQ(tq_c_str(style.font), "Times-Roman");
  EXPECT_EQ(style.size.unit, TQ_MILLIMETER);  // a bare number takes the default unit
  EXPECT_EQ(style.size.value, 10);
  EXPECT_EQ(style.color.color.red, 1);
  EXPECT_EQ(style.space, 1.5);
  EXPECT_EQ(style.underline, 1);
  // The flag was written as "1", which does not switch the line on, whereas "YES" and "true" do.
  EXPECT_EQ(style.overline, 0);
  EXPECT_EQ(style.strikeout, 1);
  EXPECT_EQ(style.char_space.unit, TQ_POINT);
  EXPECT_EQ(style.h_scale, 80);
  // The second value's last text child fails, so its first one stands.
  EXPECT_EQ(remaining(def), "|a b|<br>|c|<p>|2.5|2.500000|z");
  tq_text_block *second = def->blocks[1].get();
  // A font that was not given stays unset in the style, even though the model has a default font.
  // The refused h-scale falls back to 100.
  EXPECT_FALSE(second->style->font.has_value());
  EXPECT_EQ(second->style->h_scale, 100);
  EXPECT_EQ(second->style->color.color.red, 0);
  EXPECT_EQ(logged("[WARN] tq_put_text_define: Expression error ('h-scale' parameter) [line 1]."), 1);
  EXPECT_EQ(logged("[WARN] tq_put_text_define: Expression error ('size' parameter) [line 1]."), 2);
}

// The refusal comes before anything is stored, so the list stays empty although the block itself
// is valid.
TEST_F(TextModel, DefinitionWithoutIdIsRefused) {
  EXPECT_EQ(
      tq_put_text_define(main_, element("<text-define id=\"\"><block size=\"1\">a</block></text-define>")),
      -22);
  EXPECT_EQ(main_->text_defs.size(), 0u);
  EXPECT_EQ(logged("Empty text definition's id [line 1]."), 1);
}

TEST_F(TextModel, FirstDefinitionWithAnIdIsTheOneUsed) {
  EXPECT_EQ(tq_find_text_def(main_, "d"), nullptr);
  tq_text_def *first = define("<text-define id=\"d\"/>");
  EXPECT_EQ(tq_find_text_def(main_, "d"), first);
  // This second "d" is stored, but the lookup keeps returning the first, even though that one has
  // no blocks.
  define("<text-define id=\"d\"><block size=\"1\">a</block></text-define>");
  tq_text_def *other = define("<text-define id=\"e\"/>");
  EXPECT_EQ(tq_find_text_def(main_, "d"), first);
  EXPECT_EQ(tq_find_text_def(main_, "e"), other);
  EXPECT_EQ(tq_find_text_def(main_, "D"), nullptr);
}

// Layout consumes written words and keeps the rest for the next area. The
// same definition through areas of the same sizes is read back from the
// drawn page by TextDrawing.AreasDrawWhatTheLayoutConsumes (e2e).
TEST_F(TextModel, LayoutConsumesWhatItWritesAndKeepsTheRest) {
  tq_text_def *def = define(
      "<text-define id=\"d\"><block size=\"10pt\">aa bb cc<br/>dd</block>"
      "<block size=\"10pt\">ee</block></text-define>");
  write(def, 100, 5);  // lower than one line: nothing written
  EXPECT_EQ(remaining(def), "|aa bb cc|<br>|dd|ee");
  // At 10 pt "aa" is about 11 pt wide and fits into 13, while "aa bb" does not. The blank after
  // the written word is consumed with it.
  write(def, 13, 10);  // one line, one word wide
  EXPECT_EQ(remaining(def), "|bb cc|<br>|dd|ee");
  // "bb cc" fills the only line. The break after it is consumed as well, so the next area begins
  // with "dd" and not with an empty line.
  write(def, 100, 10);  // the line break after "cc" still moves down
  EXPECT_EQ(remaining(def), "|dd|ee");
  write(def, 100, 20);
  EXPECT_EQ(remaining(def), "");
  EXPECT_EQ(tq_text_def_front(def), nullptr);
  // Nothing is expected of this call except that it returns when no block is left.
  write(def, 100, 20);
}

// At 10 pt the eight W are about 75 pt wide. The layout stops at them although the area has height
// to spare, and "b" is not moved ahead, so the order of the words holds.
TEST_F(TextModel, TooWideWordStaysWithEverythingAfterIt) {
  tq_text_def *def = define("<text-define id=\"d\"><block size=\"10pt\">a WWWWWWWW b</block></text-define>");
  write(def, 20, 1000);
  EXPECT_EQ(remaining(def), "|WWWWWWWW b");
  write(def, 1000, 10);
  EXPECT_EQ(remaining(def), "");
}

// An area too low for a single line is enough to drop the block whose font cannot be loaded. The
// next block is untouched, and the warning appears once.
TEST_F(TextModel, UnknownBlockFontIsDroppedAtLayout) {
  tq_text_def *def = define(
      "<text-define id=\"d\"><block size=\"10pt\" font=\"Nope\">x</block>"
      "<block size=\"10pt\">y</block></text-define>");
  write(def, 100, 5);
  EXPECT_EQ(remaining(def), "|y");
  EXPECT_EQ(logged("[WARN] tq_write_words_in_area: Unable to find font 'Nope'."), 1);
}

}  // namespace
