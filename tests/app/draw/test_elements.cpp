// The element registry: it finds an element's kind by where it stands, gives
// every card element its drawer under each of its names, suggests close
// names only, stops a build with assertions when code reads an attribute it
// does not list, and is the source of the README's element table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "draw/drawers.h"
#include "model/model.h"

namespace {

// Goes down one level per name, starting at the kind of the root element, so the path leaves the
// root out. The result is null when the last name is not allowed in that place.
const tq_element_kind *kind_at(std::initializer_list<const char *> path) {
  const tq_element_kind *kind = tq_root_kind();
  for (const char *name : path) kind = tq_child_kind(kind, name);
  return kind;
}

// The names (and aliases) of the kinds that may stand in the children of
// `kind`.
std::set<std::string> child_names(const tq_element_kind *kind) {
  // Places and holds are bit sets: a kind may stand in `kind` when they share at least one bit.
  // Aliases are collected too, so the set can be compared with all the names that draw.
  std::set<std::string> names;
  for (const tq_element_kind &child : tq_element_kinds()) {
    if (!(child.places & kind->holds)) continue;
    names.insert(child.name);
    names.insert(child.aliases.begin(), child.aliases.end());
  }
  return names;
}

// Holds one small deck description with an image declared under `images`, another placed in a card
// as `IMAGE`, and a known element inside an unknown one. The text has no blanks between elements,
// so the steps from node to node in SetUp land on elements; keep it so when editing it.
class Elements : public testing::Test {
 protected:
  void SetUp() override {
    doc_ = ydom_new();
    ASSERT_EQ(
        ydom_read_memory(doc_,
                         "<brunhaven:tavro-quenel><images><image id=\"a\" file=\"a.png\"/></images>"
                         "<deck><card><IMAGE id=\"a\" x=\"1\" y=\"1\"/><sparkle><circle/></sparkle></card>"
                         "</deck></brunhaven:tavro-quenel>"),
        1);
    ydom_node_t *root = ydom_node_first_child(doc_->root);
    declared_image_ = ydom_node_first_child(ydom_node_first_child(root));
    // The card is reached from the root's second child: `images` is the first and `deck` its next
    // sibling.
    card_ = ydom_node_first_child(ydom_node_next(ydom_node_first_child(root)));
  }
  // The two node pointers point into this document and end with it.
  void TearDown() override { ydom_del(doc_); }

  ydom_t *doc_ = nullptr;
  ydom_node_t *declared_image_ = nullptr;
  ydom_node_t *card_ = nullptr;
};

}  // namespace

// Checks both directions: each name of a kind with a drawer is found in each holder, and each
// holder accepts no name beyond those. A new card element must therefore be allowed in `card`,
// `cards` and `template` alike.
TEST(ElementRegistry, EveryCardElementNameFindsItsOwnDrawerInEveryHolder) {
  const tq_element_kind *holders[] = {kind_at({"deck", "card"}), kind_at({"deck", "cards"}),
                                      kind_at({"templates", "template"})};
  std::set<std::string> drawn;
  for (const tq_element_kind &kind : tq_element_kinds()) {
    if (!kind.drawer) continue;
    EXPECT_TRUE(kind.module && kind.operation) << kind.name << " names its messages";
    std::vector<std::string> names = {kind.name};
    names.insert(names.end(), kind.aliases.begin(), kind.aliases.end());
    for (const std::string &name : names) {
      drawn.insert(name);
      EXPECT_EQ(tq_card_drawer(name.c_str()), kind.drawer) << name;
      std::string upper = name;
      // The cast to unsigned char is needed because toupper is undefined for negative char values.
      for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(tq_card_drawer(upper.c_str()), kind.drawer) << upper << ": card elements match in any case";
      for (const tq_element_kind *holder : holders)
        EXPECT_EQ(tq_child_kind(holder, name.c_str()), &kind) << name;
    }
  }
  for (const tq_element_kind *holder : holders) {
    ASSERT_NE(holder, nullptr);
    // Comparing whole sets also catches a kind that may stand in a holder but has no drawer, which
    // the loop above skips.
    EXPECT_EQ(child_names(holder), drawn) << holder->name << " holds exactly the elements that draw";
  }
  EXPECT_EQ(tq_card_drawer("sparkle"), nullptr);
  EXPECT_EQ(tq_card_drawer("deck"), nullptr) << "a kind of another place";
}

// Structural names such as `deck` and `block` match exactly, while elements within a card or a
// text block match in any case. A match reports the registry's own spelling, so "LINE" is found as
// "line".
TEST(ElementRegistry, NamesMatchInAnyCaseOnlyInBodiesAndContents) {
  struct {
    std::initializer_list<const char *> path;  // from the root element
    const char *kind;                          // the kind found, or null
  } cases[] = {{{"deck", "card", "Polygon", "LINE"}, "line"},
               {{"deck", "card", "TEXT", "Value"}, "value"},
               {{"deck", "card", "var", "BR"}, "br"},
               {{"deck", "card", "var", "value"}, nullptr},
               {{"templates", "template", "text-define", "block", "P"}, "p"},
               {{"templates", "template", "text-define", "Block"}, nullptr},
               {{"Deck"}, nullptr},
               {{"fonts", "path"}, "path"},
               {{"images", "path"}, "path"},
               {{"deck", "path"}, nullptr}};
  for (const auto &c : cases) {
    const tq_element_kind *found = kind_at(c.path);
    if (c.kind)
      EXPECT_STREQ(found ? found->name : "(none)", c.kind) << *(c.path.end() - 1);
    else
      EXPECT_EQ(found, nullptr) << *(c.path.end() - 1);
  }
  // Both kinds are called "line", so only the address of the row tells a polygon's side from the
  // line drawn on a card.
  EXPECT_EQ(kind_at({"deck", "card", "polygon", "line"}), &tq_kind(TQ_KIND_SIDE_LINE));
  EXPECT_EQ(kind_at({"deck", "card", "line"}), &tq_kind(TQ_KIND_LINE)) << "the same name in another place";
}

// "radus" lacks one letter of "radius" and is accepted; "rds" lacks three and gets no suggestion.
// An empty name is one insertion away from "x", so it gets one.
TEST(ElementRegistry, SuggestsTheClosestNameWithinTwoEdits) {
  const tq_element_kind *circle = kind_at({"deck", "card", "circle"});
  ASSERT_NE(circle, nullptr);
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
    EXPECT_STREQ(suggested, c.suggested) << c.typed;
  }
  // Card elements match in any case, so their suggestions do too.
  EXPECT_STREQ(tq_closest_child_name(kind_at({"deck", "card"}), "CIRLE"), "circle");
  // Top-level names match exactly, yet "Deck" is only one changed letter from "deck" and so within
  // the limit.
  EXPECT_STREQ(tq_closest_child_name(tq_root_kind(), "Deck"), "deck");
}

// The kind follows from the chain of parents, not from the name alone. The two images differ in
// whether `entire` is listed, and a `circle` has no kind when its parent is unknown or when no
// deck description surrounds it.
TEST_F(Elements, KindOfAnElementDependsOnWhereItStands) {
  const tq_element_kind *declared = tq_kind_of(declared_image_);
  const tq_element_kind *placed = tq_kind_of(ydom_node_first_child(card_));
  ASSERT_NE(declared, nullptr);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(tq_kind_has_attribute(declared, "entire"));
  EXPECT_TRUE(tq_kind_has_attribute(placed, "entire"));
  EXPECT_EQ(tq_kind_of(ydom_node_next(ydom_node_first_child(card_))), nullptr) << "an unknown element";
  EXPECT_EQ(tq_kind_of(ydom_node_first_child(ydom_node_next(ydom_node_first_child(card_)))), nullptr)
      << "inside an unknown element";
  ydom_t *fragment = ydom_new();
  ASSERT_EQ(ydom_read_memory(fragment, "<circle x=\"1\"/>"), 1);
  EXPECT_EQ(tq_kind_of(ydom_node_first_child(fragment->root)), nullptr) << "no deck description around it";
  ydom_del(fragment);
}

TEST_F(Elements, ReadingAnUnlistedAttributeStopsABuildWithAssertions) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked only in builds with assertions";
#else
  ydom_node_t *image = ydom_node_first_child(card_);
  char *x = tq_node_attribute(image, "x");
  EXPECT_STREQ(x, "1");
  free(x);
  // `rotation` is listed but not written on this image, so the answer is false and the program
  // goes on; only unlisted names stop it.
  EXPECT_FALSE(tq_node_has_attribute(image, "rotation"));
  // In this style the death test's child process runs the test binary anew instead of going on
  // from a bare fork, which matters when other threads exist.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(tq_node_attribute(image, "sparkle"), "attribute 'sparkle' of 'image' is read but not listed");
  // `entire` is listed for an image placed in a card but not for a declared one, so this shows
  // that the check uses the element's place.
  EXPECT_DEATH(tq_node_has_attribute(declared_image_, "entire"), "attribute 'entire' of 'image'");
#endif
}

// Compares tq_attribute_text with the copying tq_node_attribute: both must give the same text, and
// the first may point into the document only when no character reference had to be decoded. An
// empty value reads as "" and not as null, which is kept for an absent attribute.
TEST(AttributeText, ReadsInPlaceUnlessAReferenceIsDecoded) {
  ydom_t *fragment = ydom_new();
  ASSERT_EQ(ydom_read_memory(fragment, "<text x=\"1.5\" size=\"\" font=\"A&amp;B\" color=\"&#35;fff\"/>"), 1);
  const ydom_node_t *text = ydom_node_first_child(fragment->root);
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
    tq_attribute_text read(text, c.name);
    char *copy = tq_node_attribute(text, c.name);
    EXPECT_STREQ(read.get(), c.value) << c.name;
    EXPECT_STREQ(read.get(), copy) << c.name;
    free(copy);
    bool in_place = false;
    // Text read in place has the very address of a stored attribute value, so pointers are
    // compared and not contents. The check for null keeps an absent attribute from counting as a
    // match.
    for (const ydom_node_t *attribute = ydom_node_first_attribute(text); attribute;
         attribute = ydom_node_next(attribute))
      in_place = in_place || (read.get() && read.get() == ydom_node_value_ref(attribute));
    EXPECT_EQ(in_place, c.in_place) << c.name;
  }
  ydom_del(fragment);
}

namespace {

// A note follows its name after a space, but punctuation follows directly.
std::string after(const char *note) {
  // Null and empty notes add nothing. Returning early also matters to strchr below, which would
  // find a terminating zero in its list.
  if (!note || !*note) return "";
  return (std::strchr(",;.", note[0]) ? "" : " ") + std::string(note);
}

std::string in_backticks(std::string_view text) {
  return "`" + std::string(text) + "`";
}

// One attribute as the README lists it: the name (a flag shown set), a star
// when required, then its note or the values of its choice.
std::string attribute_entry(const tq_attribute_row &attribute) {
  // A required attribute `a` with the choices `b` and `c` becomes `a`* (`b` `c`). A note takes the
  // place of the choices, so an attribute with both shows only its note.
  std::string entry =
      in_backticks(std::string(attribute.name) + (attribute.kind == TQ_VALUE_FLAG ? "=\"yes\"" : ""));
  if (attribute.required) entry += "*";
  if (attribute.note) return entry + after(attribute.note);
  if (attribute.choices.empty()) return entry;
  std::string values;
  for (const char *value : attribute.choices) values += (values.empty() ? "" : " ") + in_backticks(value);
  return entry + " (" + values + ")";
}

// The README's table of card elements, rendered from the registry's rows.
std::string element_table() {
  // Rows follow the registry's order and cover only kinds that draw. Attributes marked as shared
  // are left out, and the kind's own remark ends the cell.
  std::string table = "| element | attributes |\n|---|---|\n";
  for (const tq_element_kind &kind : tq_element_kinds()) {
    if (!kind.drawer) continue;
    std::string names = in_backticks(kind.name), aliases;
    for (const char *alias : kind.aliases) aliases += (aliases.empty() ? "" : ", ") + in_backticks(alias);
    if (!aliases.empty()) names += " (" + aliases + ")";
    std::string attributes;
    for (const tq_attribute_row &attribute : kind.attributes)
      if (!attribute.shared) attributes += (attributes.empty() ? "" : " ") + attribute_entry(attribute);
    table += "| " + names + " | " + attributes + after(kind.readme) + " |\n";
  }
  return table;
}

// The table in the README's "### Elements" section: from its header line to
// the first blank line after it.
std::string readme_table() {
  // Reads the README from the source tree, so the test checks the file as it stands there.
  std::ifstream readme(std::string(TQ_SOURCE_DIR) + "/README.md");
  std::string line, table;
  bool in_section = false, in_table = false;
  while (std::getline(readme, line)) {
    // Each "### " heading sets the flag anew, so a table with the same header line in another
    // section is not picked up. rfind with position 0 tests only the start of the line.
    if (line.rfind("### ", 0) == 0) in_section = line == "### Elements";
    if (in_section && line.rfind("| element |", 0) == 0) in_table = true;
    if (!in_table) continue;
    // Reached only once the table has begun, so blank lines between the heading and the table do
    // not end the search.
    if (line.empty()) break;
    // getline drops the line end, so it is put back to match the text that element_table builds.
    table += line + "\n";
  }
  return table;
}

}  // namespace

// The two texts must agree character for character, so a change to a drawn element's names, notes,
// choices or order in the registry needs the same change in the README.
TEST(ElementRegistry, ReadmeElementTableIsTheRegistrys) {
  std::string readme = readme_table();
  ASSERT_FALSE(readme.empty()) << "README.md has an element table under ### Elements";
  EXPECT_EQ(readme, element_table());
}
