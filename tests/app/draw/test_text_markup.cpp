// Inline markup read into styled runs, without drawing: the blanks as
// written, nesting, breaks, and the short forms of data cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/text_markup.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "ydom.h"
#include "ylog.h"

namespace {

// Each test turns markup into one readable string, so that the borders between runs, their styles
// and their blanks are compared in a single step.
class TextMarkupRuns : public testing::Test {
 protected:
  void SetUp() override {
    main_ = new tq_main();
    main_->default_unit = TQ_MILLIMETER;
    ASSERT_EQ(tq_expr_init(main_), 1);
    doc_ = ydom_new();
  }
  void TearDown() override {
    ydom_del(doc_);
    tq_free_main(main_);
  }

  // The runs of `xml` (a text element) as "[style]text" pieces: b, i, u, s
  // for the faces and lines, and the scale when it is not 1.
  std::string runs_of(const std::string &xml) {
    // Frees the document of the previous call; the returned string holds copies and does not
    // depend on it.
    ydom_del(doc_);
    doc_ = ydom_new();
    EXPECT_EQ(ydom_read_memory(doc_, xml.c_str()), 1);
    tq_drawing drawing = {main_, ydom_node_first_child(doc_->root), &tq_kind(TQ_KIND_TEXT)};
    std::string out;
    // The last argument is the size that relative scales refer to: with 10, a span of 20pt comes
    // out as 200%.
    for (const tq_markup_run &run : tq_markup_runs(drawing, nullptr, 10)) {
      std::string style;
      // Faces are bits that can be combined, and the letters are added in a fixed order, so bold
      // italic always reads "bi".
      if (run.style.face & TQ_FACE_BOLD) style += "b";
      if (run.style.face & TQ_FACE_ITALIC) style += "i";
      if (run.style.underline) style += "u";
      if (run.style.strikeout) style += "s";
      // The cast cuts decimals off, which is harmless for the scales used here, such as 1.5 and
      // 0.75; 1.15 could show as 114%.
      if (run.style.scale != 1) style += std::to_string(static_cast<int>(run.style.scale * 100)) + "%";
      out += "[" + style + "]" + run.text;
    }
    return out;
  }

  tq_main *main_ = nullptr;
  ydom_t *doc_ = nullptr;
};

TEST_F(TextMarkupRuns, BlanksNextToTagsAreKeptAndRunsOfBlanksAreOne) {
  // A blank between two styles is kept once, in the run where it first occurs: "trail  <b> x"
  // gives "trail " and then "x". Blanks at both ends and around breaks vanish, but each "&nbsp;"
  // stays. Sizes in percent multiply, so 50% within 150% is 75%. An unknown element is lost with
  // its content, and the runs on both sides join.
  const std::pair<const char *, const char *> cases[] = {
      {"<text>deal <b>3</b> damage</text>", "[]deal [b]3[] damage"},
      {"<text><b>x</b> <i>y</i></text>", "[b]x[] [i]y"},
      {"<text><b>Taunt <i>now</i></b>!</text>", "[b]Taunt [bi]now[]!"},
      {"<text>  lead\n   and   trail  <b> x </b>  </text>", "[]lead and trail [b]x"},
      {"<text>a <br/> b<p/>c</text>", "[]a\nb\n\nc"},
      {"<text>a<u>b</u><s>c</s></text>", "[]a[u]b[s]c"},
      {"<text>a <span size=\"150%\">big <span size=\"50%\">x</span></span></text>", "[]a [150%]big [75%]x"},
      {"<text>a <span size=\"20pt\">b</span></text>", "[]a [200%]b"},
      {"<text>a&amp;nbsp;&amp;nbsp;<b>b</b></text>", "[]a  [b]b"},
      {"<text>x<blink>lost</blink>y</text>", "[]xy"},
  };
  for (const auto &[xml, runs] : cases) {
    SCOPED_TRACE(xml);
    EXPECT_EQ(runs_of(xml), runs);
  }
}

// A reader that called itself for each level could exhaust the stack at this depth. Repeated bold
// is still just bold, so a single run remains.
TEST_F(TextMarkupRuns, DeepNestingIsReadWithoutRecursion) {
  std::string xml = "<text>";
  for (int i = 0; i < 100000; ++i) xml += "<b>";
  xml += "deep";
  for (int i = 0; i < 100000; ++i) xml += "</b>";
  EXPECT_EQ(runs_of(xml + "</text>"), "[b]deep");
}

TEST(TextMarkupShortForms, AreExpandedToTags) {
  // Two stars give bold, one italic and three both. A name between colons becomes an icon that
  // keeps the typed form as its alt text; "10:30", "::" and a name with a blank in it stay as
  // written. A backslash, doubled here for C++, makes the next star or colon literal and is itself
  // removed.
  const std::pair<const char *, const char *> cases[] = {
      {"**Taunt.** deal", "<b>Taunt.</b> deal"},
      {"an *exhausted* unit", "an <i>exhausted</i> unit"},
      {"deal 3 :sword: damage", "deal 3 <icon id=\"sword\" alt=\":sword:\"/> damage"},
      {"at 10:30 or :: or :a b:", "at 10:30 or :: or :a b:"},
      {"\\*5\\* at 10\\:30", "*5* at 10:30"},
      {"***both*** **b *bi* b**", "<b><i>both</i></b> <b>b <i>bi</i> b</b>"},
  };
  for (const auto &[cell, markup] : cases) EXPECT_EQ(tq_expand_short_forms(cell), markup) << cell;
}

}  // namespace
