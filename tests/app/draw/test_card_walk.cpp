// The card walk: order of templates and elements, template lists, back sides,
// template cycles, and the `var` element. Drawing is replaced by a table
// whose one drawer records the name of each `var` element it is handed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "draw/card.h"
#include "reader/reader.h"
#include "ylog.h"

namespace {

// A function-local static, because a drawer is a plain function pointer and has nowhere else to
// put its results. The list outlives each test, so it has to be cleared before a walk.
std::vector<std::string> &drawn() {
  static std::vector<std::string> ids;
  return ids;
}

std::vector<std::string> &log_lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Receives each log line through the callback set in SetUp and stores a copy, so tests can search
// the messages after the walk.
void capture(const char *line) {
  log_lines().push_back(line);
}

// Stands in for the real `var` drawer. The attribute text is a copy the caller owns, so it is
// freed once the list has its own; an element without a name shows up as "?".
bool record_var(tq_main *, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure, tq_measure) {
  char *name = ydom_node_get_attribute(element, "name");
  drawn().push_back(name ? name : "?");
  free(name);
  return true;
}

// True when `name` names the `var` element, as the registry matches names.
bool is_var(const char *name) {
  // The result is compared by address with the registry's row, so an alias or another letter case
  // would count just as the registry decides.
  return tq_child_kind(&tq_kind(TQ_KIND_CARD), name) == &tq_kind(TQ_KIND_VAR);
}

// Elements other than `var` get no drawer, so they leave no trace in the recorded order.
tq_drawer_fn recording_drawers(const char *name) {
  return is_var(name) ? record_var : nullptr;
}

// Each test loads a deck file, then calls front or back with a card's index and compares the names
// returned. The deck belongs to the model, so deck_ is valid only until TearDown frees model_.
class CardWalk : public testing::Test {
 protected:
  void SetUp() override {
    drawn().clear();
    log_lines().clear();
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback(capture);
    ylog_set_level(YLOG_WARN);
  }
  void TearDown() override {
    tq_free_main(model_);
    ylog_reset(YLOG_WARN);
  }

  // Clears the log last, so that the messages a test counts come from its walks and not from
  // reading the deck file.
  void load(const char *file) {
    model_ = tq_init((std::string(TQ_FIXTURES) + "/document/" + file).c_str(), nullptr);
    ASSERT_NE(model_, nullptr);
    ASSERT_EQ(model_->decks.size(), 1u);
    deck_ = model_->decks[0].get();
    log_lines().clear();
  }

  // A card's content is read back from the deck file as its sheet is drawn;
  // the walk is driven here without the page loop, so the card is loaded
  // first.
  ydom_node_t *card(int index) {
    auto *node = deck_->cards[index];
    EXPECT_EQ(ydom_node_load(node), 1);
    return node;
  }

  // Returns a copy of the recorded names, so a later walk that clears the list does not change an
  // earlier result. The log is not cleared here: messages add up over several calls in one test.
  std::vector<std::string> front(int index) {
    drawn().clear();
    tq_walk_card(recording_drawers, model_, deck_, card(index), origin_, origin_);
    return drawn();
  }

  std::vector<std::string> back(int index) {
    drawn().clear();
    tq_walk_card_back(recording_drawers, model_, deck_, card(index), origin_, origin_);
    return drawn();
  }

  // Counts the lines that contain `text`, so an expected 1 also proves that the message was not
  // repeated.
  static int logged(const std::string &text) {
    int count = 0;
    for (const std::string &line : log_lines()) count += line.find(text) != std::string::npos;
    return count;
  }

  tq_main *model_ = nullptr;
  tq_deck *deck_ = nullptr;
  tq_measure origin_ = {TQ_POINT, 0};
};

using ids = std::vector<std::string>;

}  // namespace

TEST_F(CardWalk, TemplatesInListOrderUnderTheirOwnTemplatesThenTheCardsElements) {
  load("walk.xml");
  // Cards 0 to 3 name frame and bg with each kind of separator.
  for (int index = 0; index < 4; ++index)
    EXPECT_EQ(front(index), (ids{"frame1", "frame2", "base1", "bg1", "own"})) << "card " << index;
  // Card 3's list starts with separators, so its first item is empty; the
  // separators at its end start no item.
  EXPECT_EQ(logged("tq_process_card: No template '' found [line 22]."), 1);
  // The log covers all four walks, so a total of one line also shows that cards 0 to 2 were
  // silent.
  EXPECT_EQ(log_lines().size(), 1u);
}

TEST_F(CardWalk, EveryTemplateWithTheNamedIdIsDrawnInReadingOrder) {
  load("walk.xml");
  EXPECT_EQ(front(4), (ids{"dup1", "dup2", "own"}));
}

TEST_F(CardWalk, MissingTemplateIsReportedWithTheCardsLineAndTheRestIsDrawn) {
  load("walk.xml");
  EXPECT_EQ(front(5), (ids{"frame1", "frame2", "base1", "bg1", "own1", "own2"}));
  EXPECT_EQ(logged("tq_process_card: No template 'missing' found [line 24]."), 1);
  EXPECT_EQ(log_lines().size(), 1u);
}

// The inner template's b1 comes before a1, since templates are drawn beneath the one that names
// them. Meeting a template again during its own walk gives a warning instead of endless recursion.
TEST_F(CardWalk, TemplateCycleIsWalkedOnceWithAWarningNamingIt) {
  load("walk.xml");
  EXPECT_EQ(front(6), (ids{"b1", "a1", "own"}));
  EXPECT_EQ(logged("tq_process_card: Template 'loop_a' names itself"), 1);
  EXPECT_EQ(front(7), (ids{"self1", "own"}));
  EXPECT_EQ(logged("Template 'self' names itself"), 1);
}

// The same card is walked for both sides: its front templates and its own elements must not appear
// on the back.
TEST_F(CardWalk, BackSideDrawsOnlyTheBackTemplatesDirectElements) {
  load("walk.xml");
  EXPECT_EQ(front(8), (ids{"frame1", "frame2", "own"}));
  EXPECT_EQ(back(8), (ids{"back1", "back2"}));
}

TEST_F(CardWalk, BackSideWithoutTemplateOrAttributeDrawsNothingSilently) {
  load("walk.xml");
  EXPECT_TRUE(back(9).empty());
  EXPECT_TRUE(back(10).empty());
  EXPECT_TRUE(log_lines().empty());
}

TEST_F(CardWalk, ElementsOfATemplateReceiveTheTemplateAsTheirCard) {
  load("walk.xml");
  std::vector<std::string> holders;
  // The drawers below are lambdas without captures, as a function pointer requires, so they reach
  // the local list through this static pointer.
  static std::vector<std::string> *sink;
  sink = &holders;
  tq_drawer_lookup holder_drawers = [](const char *name) -> tq_drawer_fn {
    if (!is_var(name)) return nullptr;
    return [](tq_main *, tq_deck *, ydom_node_t *holder, ydom_node_t *, tq_measure, tq_measure) {
      char *id = ydom_node_get_attribute(holder, "id");
      // Templates are known by their id; a holder without one is recorded by its element name,
      // which is how the card itself appears as "card".
      sink->push_back(id ? id : ydom_node_name_ref(holder));
      free(id);
      return true;
    };
  };
  tq_walk_card(holder_drawers, model_, deck_, card(8), origin_, origin_);
  EXPECT_EQ(holders, (ids{"frame", "frame", "card"}));
  holders.clear();
  tq_walk_card_back(holder_drawers, model_, deck_, card(8), origin_, origin_);
  // On the back the elements come from a template too, but the holder handed to the drawer is the
  // card.
  EXPECT_EQ(holders, (ids{"card", "card"}));
}

// Runs the real drawers over card 0 once in SetUp; the tests then inspect the variables, the log
// and the precision that this run left in the model.
class VarElement : public CardWalk {
 protected:
  void SetUp() override {
    CardWalk::SetUp();
    load("vars.xml");
    // Set before the card is processed, so that PrecisionIsRestoredAfterTheElement has a known
    // value to find again.
    model_->expr.precision = -1;
    tq_process_card(model_, deck_, card(0), origin_, origin_);
  }

  tq_expr_value get(const char *name) {
    tq_expr_value value;
    EXPECT_EQ(tq_expr_get_var(model_, name, &value), 1) << name;
    return value;
  }

  // Returns -1 for a value of another kind, a number none of the tests expects, so the comparison
  // in the test fails as well.
  double scalar(const char *name) {
    tq_expr_value value = get(name);
    EXPECT_EQ(value.kind, TQ_EXPR_SCALAR) << name;
    return value.kind == TQ_EXPR_SCALAR ? value.scalar : -1;
  }
};

TEST_F(VarElement, ContentIsEvaluatedAsOneParenthesisedExpression) {
  struct {
    const char *name;
    double expected;
  } cases[] = {{"broken", 5}, {"paragraph", 5}, {"spaced", 5}, {"nothing", 0}, {"upper", 7}};
  for (const auto &c : cases) EXPECT_EQ(scalar(c.name), c.expected) << c.name;
}

TEST_F(VarElement, ResultIsStoredWithItsKind) {
  tq_expr_value word = get("word");
  ASSERT_EQ(word.kind, TQ_EXPR_STRING);
  EXPECT_EQ(word.string, "hello");
  // The element's precision is in force while its content is evaluated.
  tq_expr_value rounded = get("rounded");
  ASSERT_EQ(rounded.kind, TQ_EXPR_STRING);
  EXPECT_EQ(rounded.string, "3.14");
  tq_expr_value length = get("length");
  ASSERT_EQ(length.kind, TQ_EXPR_MEASURE);
  EXPECT_EQ(length.measure.unit, TQ_MILLIMETER);
  EXPECT_EQ(length.measure.value, 12);
}

// The failed evaluation is logged once, and 3 is still there afterwards: an error does not erase
// or replace the variable.
TEST_F(VarElement, FailedEvaluationKeepsThePreviousValue) {
  EXPECT_EQ(scalar("three"), 3);
  EXPECT_EQ(logged("Unknown operand type (Hello)."), 1);
}

TEST_F(VarElement, PrecisionIsRestoredAfterTheElement) {
  EXPECT_EQ(model_->expr.precision, -1);
}

TEST_F(VarElement, MissingOrEmptyNameIsReportedWithTheElementsLine) {
  EXPECT_EQ(logged("Empty variable name [line 19]."), 1);
  EXPECT_EQ(logged("Empty variable name [line 20]."), 1);
}

// Card 1 is processed with the same model after card 0, so what the first card stored is still
// available to it.
TEST_F(VarElement, VariablesStayVisibleToLaterCards) {
  tq_process_card(model_, deck_, card(1), origin_, origin_);
  EXPECT_EQ(scalar("later"), 4);
}
