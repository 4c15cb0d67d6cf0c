// The one table of element kinds and attributes: it names exactly the
// elements the card walk draws, finds an element's kind by where it stands,
// suggests close names only, and stops a build with assertions when code
// reads an attribute it does not list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "draw/drawers.h"
#include "model/model.h"

namespace {

// These tests check the element table through its lookup functions, without running the program. A
// kind is reached in two ways: by walking a path of names down from the root kind, or by asking
// for the kind of a node in a parsed document, where the elements around it decide the answer. The
// first way serves the comparison with the default drawers and the name suggestions. The second
// serves the tests on nodes, which share a small document that is built before each test and freed
// after it.
const tq_element_kind *kind_at(std::initializer_list<const char *> path) {
  const tq_element_kind *kind = tq_root_kind();
  for (const char *name : path) kind = tq_child_kind(kind, name);
  return kind;
}

// The child list is an array of pointers ended by a null, and the list itself may be null, which
// gives an empty set. A set forgets the order, so callers compare membership only.
std::set<std::string> child_names(const tq_element_kind *kind) {
  std::set<std::string> names;
  for (const tq_element_kind *const *child = kind->children; child && *child; ++child)
    names.insert((*child)->name);
  return names;
}

class Vocabulary : public testing::Test {
 protected:
  // When parsing fails, the fatal assertion keeps the test body from running, but TearDown still
  // runs and frees doc_, which is set first.
  void SetUp() override {
    doc_ = ydom_new();
    ASSERT_EQ(
        ydom_read_memory(doc_,
                         "<brunhaven:tavro-quenel><images><image id=\"a\" file=\"a.png\"/></images>"
                         "<deck><card><IMAGE id=\"a\" x=\"1\" y=\"1\"/><sparkle><circle/></sparkle></card>"
                         "</deck></brunhaven:tavro-quenel>"),
        1);
    // The parser's own root stands above the top element. The steps below follow the markup
    // exactly: images is the first child and deck the next one, so reordering the markup breaks
    // both pointers.
    ydom_node_t *root = doc_->root->first_child;
    declared_image_ = root->first_child->first_child;
    card_ = root->first_child->next->first_child;
  }
  void TearDown() override { ydom_del(doc_); }

  ydom_t *doc_ = nullptr;
  // Both node pointers point into doc_ and end with it in TearDown.
  ydom_node_t *declared_image_ = nullptr;
  ydom_node_t *card_ = nullptr;
};

}  // namespace

// Equality works both ways: a drawer without a table entry fails, and so does an entry that
// nothing draws. Each of the three holders must accept the full set.
TEST(VocabularyTable, CardElementsAreTheElementsTheWalkDraws) {
  std::set<std::string> drawn;
  const tq_drawer_table *table = tq_default_drawers();
  for (size_t i = 0; i < table->count; ++i) drawn.insert(table->entries[i].name);
  for (const tq_element_kind *holder :
       {kind_at({"deck", "card"}), kind_at({"deck", "cards"}), kind_at({"templates", "template"})}) {
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(child_names(holder), drawn) << holder->name;
  }
}

TEST(VocabularyTable, SuggestsTheClosestNameWithinTwoEdits) {
  const tq_element_kind *circle = kind_at({"deck", "card", "circle"});
  ASSERT_NE(circle, nullptr);
  // The cases mark the limit: "radus" lacks one letter, while "rds" needs three insertions to
  // become "radius" and gets no suggestion. Even an empty name is one insertion away from "x".
  struct {
    const char *typed;
    const char *suggested;  // or null
  } cases[] = {{"fill-colour", "fill-color"},
               {"radus", "radius"},
               {"raidus", "radius"},
               {"Radius", "radius"},
               {"xx", "x"},
               {"rds", nullptr},
               {"sparkle", nullptr},
               {"", "x"}};
  for (const auto &c : cases) {
    const char *suggested = tq_closest_attribute(circle, c.typed);
    // EXPECT_STREQ takes null pointers: two nulls are equal, and a null differs from any string,
    // the empty one included.
    EXPECT_STREQ(suggested, c.suggested) << c.typed;
  }
  // Card elements match in any case, so their suggestions do too.
  EXPECT_STREQ(tq_closest_child_name(kind_at({"deck", "card"}), "CIRLE"), "circle");
  // Here a mere difference in case still yields a suggestion, the name as the table spells it.
  EXPECT_STREQ(tq_closest_child_name(tq_root_kind(), "Deck"), "deck");
}

// Both nodes are images, one declared under images and one placed on a card, and only the placed
// one lists "entire". The circle inside sparkle has a known name, yet it gets no kind because its
// parent has none.
TEST_F(Vocabulary, KindOfAnElementDependsOnWhereItStands) {
  const tq_element_kind *declared = tq_kind_of(declared_image_);
  const tq_element_kind *placed = tq_kind_of(card_->first_child);
  ASSERT_NE(declared, nullptr);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(tq_kind_has_attribute(declared, "entire"));
  EXPECT_TRUE(tq_kind_has_attribute(placed, "entire"));
  EXPECT_EQ(tq_kind_of(card_->first_child->next), nullptr) << "an unknown element";
  EXPECT_EQ(tq_kind_of(card_->first_child->next->first_child), nullptr) << "inside an unknown element";
  ydom_t *fragment = ydom_new();
  ASSERT_EQ(ydom_read_memory(fragment, "<circle x=\"1\"/>"), 1);
  EXPECT_EQ(tq_kind_of(fragment->root->first_child), nullptr) << "no deck description around it";
  ydom_del(fragment);
}

TEST_F(Vocabulary, ReadingAnUnlistedAttributeStopsABuildWithAssertions) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked only in builds with assertions";
#else
  ydom_node_t *image = card_->first_child;
  char *x = tq_node_attribute(image, "x");
  EXPECT_STREQ(x, "1");
  // The attribute reader hands out an allocated string that the caller must free.
  free(x);
  // An attribute that is listed but not written on the element is simply absent and does not stop
  // the program.
  EXPECT_FALSE(tq_node_has_attribute(image, "rotation"));
  // In this style the death checks start the test program afresh for the child process instead of
  // carrying on from a bare fork.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The element is written IMAGE in the document, but the message gives the table's spelling.
  EXPECT_DEATH(tq_node_attribute(image, "sparkle"), "attribute 'sparkle' of 'image' is read but not listed");
  EXPECT_DEATH(tq_node_has_attribute(declared_image_, "entire"), "attribute 'entire' of 'image'");
#endif
}

TEST(VocabularyAttributeText, ReadsInPlaceUnlessAReferenceIsDecoded) {
  ydom_t *fragment = ydom_new();
  ASSERT_EQ(ydom_read_memory(fragment, "<text x=\"1.5\" size=\"\" font=\"A&amp;B\" color=\"&#35;fff\"/>"), 1);
  const ydom_node_t *text = fragment->root->first_child;
  struct text_case {
    const char *name;
    const char *value;  // null when absent
    bool in_place;
  };
  const text_case cases[] = {{"x", "1.5", true},
                             {"size", "", true},
                             {"font", "A&B", false},
                             {"color", "#fff", false},
                             {"y", nullptr, false}};
  for (const text_case &c : cases) {
    // The reader lives for one pass of the loop, so it is gone before the document it may point
    // into is deleted.
    tq_attribute_text read(text, c.name);
    char *copy = tq_node_attribute(text, c.name);
    EXPECT_STREQ(read.get(), c.value) << c.name;
    EXPECT_STREQ(read.get(), copy) << c.name;
    free(copy);
    bool in_place = false;
    // Reading in place means returning the very pointer the document stores, so addresses are
    // compared, not text. The null check keeps an absent attribute from counting as a match.
    for (const ydom_node_t *attribute = text->first_attribute; attribute; attribute = attribute->next)
      in_place = in_place || (read.get() && read.get() == attribute->value);
    EXPECT_EQ(in_place, c.in_place) << c.name;
  }
  ydom_del(fragment);
}
