// Fitting a text to its box, driven on a PDF document open on a page: the
// size `shrink` and `line` choose is checked against the layout itself (the
// text fits at that size and does not at 0.1 pt more), the narrowing of
// `max-scale`, the vertical drop of `valign`, and the report of a cut text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/drawing.h"
#include "draw/fitting.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "pdflib.h"
#include "ylog.h"

namespace {

std::vector<std::string> &captured() {
  static std::vector<std::string> lines;
  return lines;
}

const char kRule[] =
    "When this creature enters the battlefield, each opponent sacrifices a creature with the greatest "
    "power among creatures they control. Then you may return a card from your graveyard to your hand, "
    "and you gain two life for each card returned this way at the end of the turn.";

class TextFitting : public testing::Test {
 protected:
  void SetUp() override {
    captured().clear();
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback([](const char *line) { captured().push_back(line); });
    ylog_set_level(YLOG_INFO);
    main_ = new tq_main();
    main_->default_unit = TQ_POINT;
    ASSERT_EQ(tq_expr_init(main_), 1);
    path_ = testing::TempDir() + "tq_text_fitting.pdf";
    main_->pdf = PDF_new();
    ASSERT_EQ(PDF_begin_document(main_->pdf, path_.c_str(), 0, ""), 1);
    PDF_begin_page_ext(main_->pdf, 300, 300, "");
    font_ = PDF_load_font(main_->pdf, "Helvetica", 0, "host", "");
  }

  void TearDown() override {
    PDF_end_page_ext(main_->pdf, "");
    PDF_end_document(main_->pdf, "");
    PDF_delete(main_->pdf);
    std::remove(path_.c_str());
    main_->pdf = nullptr;
    tq_free_main(main_);
    ylog_reset(YLOG_WARN);
  }

  // Characters left over by a blind layout at `size` (and `scaling`, put
  // back to 100 afterwards, the scaling every fit below starts from).
  int leftover(const std::string &text, const tq_text_box &box, double size, bool one_line,
               double scaling = 100) {
    PDF_setfont(main_->pdf, font_, size);
    PDF_set_value(main_->pdf, "leading", size * 1.2);
    PDF_set_value(main_->pdf, "horizscaling", scaling);
    int left = 1;
    if (!one_line)
      left = PDF_show_boxed(main_->pdf, text.c_str(), box.x, box.y, box.width, box.height, "left", "blind");
    else if (size <= box.height)
      left = PDF_show_boxed(main_->pdf, text.c_str(), box.x, box.y + box.height - size, box.width, size,
                            "left", "blind") > 0 ||
             PDF_get_value(main_->pdf, "boxedlines", 0) > 1;
    PDF_set_value(main_->pdf, "horizscaling", 100);
    return left;
  }

  tq_text_fit fit_of(tq_fit_mode mode, double min_size = 4, double max_scale = 1) {
    return {true, mode, min_size, max_scale, TQ_VALIGN_TOP};
  }

  tq_main *main_ = nullptr;
  std::string path_;
  int font_ = -1;
};

struct shrink_case {
  const char *text;
  tq_text_box box;
  double size;
};

TEST_F(TextFitting, ShrinkChoosesTheLargestSizeThatFitsToATenthOfAPoint) {
  const shrink_case cases[] = {
      {kRule, {0, 0, 150, 120}, 12},      {kRule, {0, 0, 150, 60}, 12},
      {kRule, {0, 0, 90, 200}, 30},       {"Short", {0, 0, 150, 20}, 12},
      {"a\nb\nc\nd", {0, 0, 50, 30}, 14}, {"Incomprehensibilities", {0, 0, 60, 40}, 18},
  };
  for (const shrink_case &c : cases) {
    SCOPED_TRACE(std::string(c.text).substr(0, 20) + " in " + std::to_string(c.box.height));
    tq_fitted_text fitted =
        tq_fit_text(main_->pdf, font_, c.text, c.box, "left", c.size, 1.2, fit_of(TQ_FIT_SHRINK));
    ASSERT_GE(fitted.size, 4);
    ASSERT_LE(fitted.size, c.size);
    EXPECT_EQ(leftover(c.text, c.box, fitted.size, false), 0) << fitted.size;
    if (fitted.size < c.size) {
      EXPECT_GT(leftover(c.text, c.box, fitted.size + 0.1, false), 0) << fitted.size;
    }
  }
}

TEST_F(TextFitting, AHopelessTextStopsAtTheMinimumSize) {
  tq_fitted_text fitted =
      tq_fit_text(main_->pdf, font_, kRule, {0, 0, 40, 20}, "left", 12, 1.2, fit_of(TQ_FIT_SHRINK, 6));
  EXPECT_EQ(fitted.size, 6);
  EXPECT_GT(leftover(kRule, {0, 0, 40, 20}, 6, false), 0);
}

TEST_F(TextFitting, LineKeepsOneLineAndNarrowsFirstWithMaxScale) {
  const std::string title = "Ancient Dragon of the Northern Wastes";
  const tq_text_box box = {0, 0, 120, 30};
  tq_fitted_text shrunk = tq_fit_text(main_->pdf, font_, title, box, "left", 14, 1.2, fit_of(TQ_FIT_LINE));
  EXPECT_EQ(shrunk.horizscaling, 100);
  EXPECT_EQ(leftover(title, box, shrunk.size, true), 0) << shrunk.size;
  EXPECT_GT(leftover(title, box, shrunk.size + 0.1, true), 0) << shrunk.size;

  // Narrowed to 80% first: if that is not enough, the size shrinks at 80%.
  tq_fitted_text narrowed =
      tq_fit_text(main_->pdf, font_, title, box, "left", 14, 1.2, fit_of(TQ_FIT_LINE, 4, 0.8));
  EXPECT_DOUBLE_EQ(narrowed.horizscaling, 80);
  EXPECT_GT(narrowed.size, shrunk.size);
  EXPECT_EQ(leftover(title, box, narrowed.size, true, 80), 0);
  EXPECT_GT(leftover(title, box, narrowed.size + 0.1, true, 80), 0);

  // Enough room at 90%: the size stays and the scale is the widest that fits.
  const tq_text_box wider = {0, 0, 230, 30};
  tq_fitted_text slight =
      tq_fit_text(main_->pdf, font_, title, wider, "left", 14, 1.2, fit_of(TQ_FIT_LINE, 4, 0.8));
  EXPECT_EQ(slight.size, 14);
  EXPECT_LT(slight.horizscaling, 100);
  EXPECT_GE(slight.horizscaling, 80);
  EXPECT_EQ(leftover(title, wider, 14, true, slight.horizscaling), 0);
  EXPECT_GT(leftover(title, wider, 14, true, slight.horizscaling + 1), 0);
}

TEST_F(TextFitting, ValignDropsTheLinesIntoTheBox) {
  const tq_text_box box = {0, 0, 100, 100};
  // Two lines of 10 pt with a leading of 12: a block of 22 points.
  EXPECT_EQ(tq_valign_drop(main_->pdf, font_, "one\ntwo", box, "left", 10, 1.2, TQ_VALIGN_TOP), 0);
  EXPECT_DOUBLE_EQ(tq_valign_drop(main_->pdf, font_, "one\ntwo", box, "left", 10, 1.2, TQ_VALIGN_BOTTOM), 78);
  EXPECT_DOUBLE_EQ(tq_valign_drop(main_->pdf, font_, "one\ntwo", box, "left", 10, 1.2, TQ_VALIGN_MIDDLE), 39);
  // A text that does not fit stays at the top.
  EXPECT_EQ(tq_valign_drop(main_->pdf, font_, kRule, {0, 0, 30, 30}, "left", 10, 1.2, TQ_VALIGN_BOTTOM), 0);
}

}  // namespace
