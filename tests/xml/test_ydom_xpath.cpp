// Path language: every step and the order of its results, predicates,
// unions, comparisons and the paths that give no result at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ydom.h"
#include "ydom_xpath.h"

namespace {

// The deck the path tests query: cards a, b and e sit directly under the root element, while c is
// nested in b, so direct and nested matches can be told apart. The font id holds a slash and a
// blank to show that a quoted value is not split into steps, and u mixes b and a to expose result
// order.
const char *const deck_text = R"(<deck id="d">
  <card id="a" k="1"><name>x</name></card>
  <card id="b"><card id="c"/></card>
  text <!-- note --> <?pi data?>
  <font id="x/y z"/>
  <card k="a&amp;b" id="e"/>
  <u><b id="b1"/><a id="a1"/><b id="b2"/></u>
</deck>)";

// An element by its name and id, an attribute by name and stored value, the
// document node as "/".
std::string label(const ydom_node_t *node) {
  // The document and attributes are told apart first, because the rest of the function builds an
  // element label from a name and its id attribute.
  if (ydom_node_is_document(node)) return "/";
  if (ydom_node_is_attribute(node))
    return std::string("@") + ydom_node_name_ref(node) + "=" + ydom_node_value_ref(node);
  // A node without a name becomes "?", since a std::string must not be built from a null pointer.
  std::string text = ydom_node_name_ref(node) ? ydom_node_name_ref(node) : "?";
  for (const ydom_node_t *attribute = ydom_node_first_attribute(node); attribute;
       attribute = ydom_node_next(attribute))
    if (std::string(ydom_node_name_ref(attribute)) == "id")
      text += std::string("#") + ydom_node_value_ref(attribute);
  return text;
}

// Labels of a result set; a null result is the single label "null".
std::vector<std::string> labels(yvect_t nodes) {
  // Keeps a null result apart from an empty set: null becomes {"null"}, and a set with no nodes
  // becomes {}.
  if (!nodes) return {"null"};
  std::vector<std::string> out;
  for (uint32_t i = 0; i < yvect_count(nodes); i++)
    out.push_back(label(static_cast<ydom_node_t *>(nodes[i])));
  // Releases only the vector; the nodes still belong to the document, which later queries in the
  // same test go on using.
  yvect_free(&nodes, nullptr, nullptr);
  return out;
}

// Each test gets its own freshly parsed document, so no test depends on another.
class Paths : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ydom_read_memory(doc, deck_text), 1); }
  void TearDown() override { ydom_del(doc); }
  // The text starts directly with the deck tag, so the document node's first child is the root
  // element.
  ydom_node_t *deck() const { return ydom_node_first_child(doc->root); }
  // Gives the first match, or null when the path finds nothing. The node outlives the freed vector
  // and stays usable until TearDown deletes the document.
  ydom_node_t *element(const char *path) const {
    yvect_t found = ydom_xpath(doc, path);
    ydom_node_t *node = yvect_count(found) ? static_cast<ydom_node_t *>(found[0]) : nullptr;
    yvect_free(&found, nullptr, nullptr);
    return node;
  }
  ydom_t *doc = ydom_new();
};

struct path_case {
  const char *path;
  std::vector<std::string> expected;
};

// Relative paths start at the root element, so "card" finds its children and ".." finds nothing.
// Duplicates depend on the step: "card/.." gives the deck once for three cards, but
// "card[@id='a'|@k]" gives card a twice because it meets both alternatives. Entities differ too: a
// predicate matches the stored text a&amp;b, while a comparison outside brackets matches the
// decoded a&b.
TEST_F(Paths, FromTheRootElement) {
  const path_case cases[] = {
      // child steps
      {"card", {"card#a", "card#b", "card#e"}},
      {"*", {"card#a", "card#b", "font#x/y z", "card#e", "u"}},
      {"nothing", {}},
      {"nothing/card", {}},
      {".", {}},
      {"card/name", {"name"}},
      {"card/*", {"name", "card#c"}},
      // unions: grouped by alternative
      {"u/a|b", {"a#a1", "b#b1", "b#b2"}},
      {"card | font", {"card#a", "card#b", "card#e", "font#x/y z"}},
      // root, parent, descendants
      {"/deck", {"deck#d"}},
      {"/", {"/"}},
      {" /deck", {}},
      {"..", {}},
      {"card/..", {"deck#d"}},
      {"card/name/..", {"card#a"}},
      {"card/@id/..", {}},
      {"//card", {"card#a", "card#b", "card#e", "card#c"}},
      {"card//name", {"name"}},
      // attributes
      {"@*", {"@id=d"}},
      {"card/@id", {"@id=a", "@id=b", "@id=e"}},
      {"card/@k", {"@k=1", "@k=a&amp;b"}},
      // predicates
      {"card[@id]", {"card#a", "card#b", "card#e"}},
      {"card[@k]", {"card#a", "card#e"}},
      {"card[@id='a'|@id=\"b\"]", {"card#a", "card#b"}},
      {"card[@id='a'|@k]", {"card#a", "card#a", "card#e"}},
      {"card[@id=b]", {"card#b"}},
      {"card[@id='']", {"card#a", "card#b", "card#e"}},
      {"card[name]", {"card#a"}},
      {"card[card]/card", {"card#c"}},
      {"card[@k='a&amp;b']", {"card#e"}},
      {"card[@k='a&b']", {}},
      {"font[@id='x/y z']", {"font#x/y z"}},
      {"card[@id='a']/name", {"name"}},
      // comparisons: the first node that satisfies them
      {"card/@id = 'b'", {"@id=b"}},
      {"card/@id != 'a'", {"@id=b"}},
      {"card/@id = a", {"@id=a"}},
      {"card/@id = 'z'", {}},
      {"card/@k = 'a&b'", {"@k=a&amp;b"}},
      {"card = 'card'", {"card#a"}},
      {"card != 'card'", {}},
      {"card/@id > 'a'", {"null"}},
      {"card/@id < 'a'", {"null"}},
      {"card/@id >= 'a'", {"null"}},
      {"card/@id <= 'a'", {"null"}},
      {"card/@id &gt; 'a'", {"null"}},
      // malformed paths end the evaluation with the set they reached
      {"card/x(1)", {"card#a", "card#b", "card#e"}},
      {"card/]", {"card#a", "card#b", "card#e"}},
      {"card/!x", {"card#a", "card#b", "card#e"}},
      {"card[@id='a", {"card#a"}},
      {"", {"null"}},
  };
  // labels() frees each result set, so the loop has nothing to clean up.
  for (const path_case &c : cases)
    EXPECT_EQ(labels(ydom_xpath(doc, c.path)), c.expected) << "path: " << c.path;
}

// The deck contributes a, b, e and c, and card b contributes c again: results are joined per
// context node without removing repeats.
TEST_F(Paths, DescendantsFromNestedContextsRepeatInnerNodes) {
  yvect_t context = yvect_new();
  yvect_append(&context, deck());
  yvect_append(&context, element("card[@id='b']"));
  EXPECT_EQ(labels(ydom_get_nodes_from_xpath(context, "//card")),
            (std::vector<std::string>{"card#a", "card#b", "card#e", "card#c", "card#c"}));
}

// Both context nodes reach the same root element, and each adds it to the result.
TEST_F(Paths, RootStepFromSeveralNodesRepeatsTheDocument) {
  yvect_t context = yvect_new();
  yvect_append(&context, element("card"));
  yvect_append(&context, element("font"));
  EXPECT_EQ(labels(ydom_get_nodes_from_xpath(context, "/deck")),
            (std::vector<std::string>{"deck#d", "deck#d"}));
}

// An empty context is treated like a null one: the result is null, not an empty set.
TEST_F(Paths, NoContextOrNoPathGivesNull) {
  EXPECT_EQ(ydom_get_nodes_from_xpath(nullptr, "card"), nullptr);
  EXPECT_EQ(ydom_get_nodes_from_xpath(yvect_new(), "card"), nullptr);
  yvect_t context = yvect_new();
  yvect_append(&context, deck());
  EXPECT_EQ(ydom_get_nodes_from_xpath(context, nullptr), nullptr);
  EXPECT_EQ(ydom_node_xpath(nullptr, "card"), nullptr);
  EXPECT_EQ(ydom_xpath(nullptr, "card"), nullptr);
}

// Relative steps start at the given node, so "card" finds only c, while a leading slash restarts
// at the document.
TEST_F(Paths, FromADeeperNode) {
  ydom_node_t *b = element("card[@id='b']");
  // Stops here if the lookup failed, as a query from a null node would only yield null results
  // below.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(labels(ydom_node_xpath(b, "card")), (std::vector<std::string>{"card#c"}));
  EXPECT_EQ(labels(ydom_node_xpath(b, "..")), (std::vector<std::string>{"deck#d"}));
  // The wildcard keeps the order of the document, b1, a1, b2, where a union groups by alternative.
  EXPECT_EQ(labels(ydom_node_xpath(b, "/deck/u/*")), (std::vector<std::string>{"b#b1", "a#a1", "b#b2"}));
}

}  // namespace
