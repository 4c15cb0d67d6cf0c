// DOM tree: building from text (merging, unmatched end tags, lines,
// declaration), the decoding accessors, changes by program, both writer forms
// and very deep documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xml_temp_file.h"
#include "ydom.h"
#include "ydom_text.h"

namespace {

// A document read from text, released at the end of the test.
struct parsed {
  ydom_t *doc = ydom_new();
  int status;
  explicit parsed(const std::string &text) : status(ydom_read_memory(doc, text.c_str())) {}
  ~parsed() { ydom_del(doc); }
  ydom_node_t *root_element() const { return ydom_node_first_child(doc->root); }
};

std::string or_null(const char *text) {
  return text ? text : "(null)";
}

// Takes over a returned string.
std::string take(char *text) {
  std::string copy = text ? text : "(null)";
  free(text);
  return copy;
}

// "kind:name=value" for each child, in order.
std::vector<std::string> children_of(const ydom_node_t *node) {
  std::vector<std::string> out;
  for (ydom_node_t *child = ydom_node_first_child(node); child; child = ydom_node_next(child)) {
    const char *name = ydom_node_name_ref(child), *value = ydom_node_value_ref(child);
    out.push_back(std::to_string(ydom_node_type(child)) + ":" + (name ? name : "") + "=" +
                  (value ? value : ""));
  }
  return out;
}

std::string written(ydom_t *doc) {
  char *buffer = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&buffer, &size);
  EXPECT_TRUE(ydom_write(doc, stream));
  fclose(stream);
  std::string text(buffer, size);
  free(buffer);
  return text;
}

TEST(DomRead, DeclarationOnlyGivesNoRootElement) {
  parsed p("<?xml version=\"1.0\" encoding='ISO-8859-1'?>");
  EXPECT_EQ(p.status, 1);
  EXPECT_STREQ(p.doc->version, "1.0");
  EXPECT_STREQ(p.doc->encoding, "ISO-8859-1");
  EXPECT_EQ(p.doc->standalone, nullptr);
  EXPECT_EQ(ydom_node_child_count(p.doc->root), 0);
  EXPECT_EQ(ydom_xpath(p.doc, "a"), nullptr);
}

TEST(DomRead, DeclarationKeysReadWithTheirOwnQuotes) {
  struct declaration_case {
    const char *data;
    const char *version, *encoding, *standalone;
  } cases[] = {
      {"<?xml version='1.0' encoding=\"UTF-8\"?>", "1.0", "UTF-8", nullptr},
      {"<?xml version = \"1.1\" standalone='yes'?>", "1.1", nullptr, "yes"},
      {"<?xml encoding='x' version=1.0?>", nullptr, "x", nullptr},
      {"<?xml?>", nullptr, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    parsed p(c.data);
    EXPECT_EQ(or_null(p.doc->version), or_null(c.version)) << c.data;
    EXPECT_EQ(or_null(p.doc->encoding), or_null(c.encoding)) << c.data;
    EXPECT_EQ(or_null(p.doc->standalone), or_null(c.standalone)) << c.data;
  }
}

// Texts, attribute values, CDATA and element names of a single-byte deck
// become UTF-8, and an end tag closes its element in either form; a UTF-8
// deck (declared or not) and an unknown encoding keep their bytes.
TEST(DomRead, SingleByteEncodingsAreReadAsUtf8) {
  struct encoding_case {
    const char *encoding;
    const char *expected;  // the text "\xE9\xA4\x80" as read
  } cases[] = {
      {"ISO-8859-1", "\xC3\xA9\xC2\xA4\xC2\x80"},
      {"iso-8859-15", "\xC3\xA9\xE2\x82\xAC\xC2\x80"},
      {"windows-1252", "\xC3\xA9\xC2\xA4\xE2\x82\xAC"},
      {"UTF-8", "\xE9\xA4\x80"},
      {"KOI8-R", "\xE9\xA4\x80"},
  };
  for (const auto &c : cases) {
    parsed p(std::string("<?xml version='1.0' encoding='") + c.encoding +
             "'?><a k='\xE9\xA4\x80'>\xE9\xA4\x80<![CDATA[\xE9\xA4\x80]]>"
             "<\xE9\xA4\x80></\xE9\xA4\x80><z/></a>");
    ydom_node_t *a = p.root_element();
    EXPECT_EQ(take(ydom_node_get_attribute(a, "k")), c.expected) << c.encoding;
    EXPECT_EQ(take(ydom_node_value(ydom_node_first_child(a))), c.expected) << c.encoding;
    EXPECT_STREQ(ydom_node_value_ref(ydom_node_next(ydom_node_first_child(a))), c.expected) << c.encoding;
    EXPECT_STREQ(ydom_node_name_ref(ydom_node_prev(ydom_node_last_child(a))), c.expected) << c.encoding;
    EXPECT_STREQ(ydom_node_name_ref(ydom_node_last_child(a)), "z") << c.encoding;
  }
}

// A deck that declares no encoding: a text or value that is not UTF-8 is
// windows-1252, converted as a whole before its references are decoded, so
// that "caf\xE9 &#233;" reads "café é" and "t\xE9" equals "t&#233;". A text
// that is UTF-8 keeps its bytes, references still escaped.
TEST(DomRead, UndeclaredSingleByteTextIsConvertedWholeBeforeItsReferences) {
  struct Case {
    const char *raw;
    const char *decoded;
  } cases[] = {
      {"caf\xE9 &#233;", "caf\xC3\xA9 \xC3\xA9"},
      {"t\xE9", "t\xC3\xA9"},
      {"\x80 &amp; &#8364;", "\xE2\x82\xAC & \xE2\x82\xAC"},
      {"caf\xC3\xA9 &#233;", "caf\xC3\xA9 \xC3\xA9"},
      {"\xC3", "\xC3\x83"},                              // a lead byte alone
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate is no UTF-8
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.raw);
    parsed p(std::string("<r k='") + c.raw + "'>" + c.raw + "<![CDATA[" + c.raw + "]]></r>");
    ydom_node_t *r = p.root_element();
    EXPECT_EQ(take(ydom_node_get_attribute(r, "k")), c.decoded);
    EXPECT_EQ(take(ydom_node_value(ydom_node_first_child(r))), c.decoded);
  }
  parsed utf8("<r k='caf\xC3\xA9 &#233;'/>");
  EXPECT_STREQ(ydom_node_value_ref(ydom_node_first_attribute(utf8.root_element())), "caf\xC3\xA9 &#233;");
}

// A long text reaches the tree in pieces; it is judged whole, so a UTF-8
// character cut between two pieces is kept, and a long single-byte text is
// converted throughout.
TEST(DomRead, LongTextsAreJudgedWhole) {
  std::string utf8, latin1, expected_latin1;
  for (int i = 0; i < 150000; i++) {
    utf8 += "\xC3\xA9";
    latin1 += "\xE9";
  }
  for (const std::string &text : {utf8, latin1}) {
    temp_file file("<r>" + text + "</r>");
    ydom_t *doc = ydom_new();
    ASSERT_EQ(ydom_read_file(doc, file.path()), 1);
    EXPECT_TRUE(take(ydom_node_value(ydom_node_first_child(ydom_node_first_child(doc->root)))) == utf8)
        << (text == utf8 ? "UTF-8" : "Latin-1") << " text changed";
    ydom_del(doc);
  }
}

// Nodes read into a document carry the source it was given, numbered once
// per name; the main file's documents and nodes made by program carry none.
TEST(DomSource, NodesReadCarryTheirDocumentsSource) {
  const int parts = ydom_source_named("parts/templates.xml");
  EXPECT_GT(parts, 0);
  EXPECT_EQ(ydom_source_named("parts/templates.xml"), parts);
  EXPECT_NE(ydom_source_named("other.xml"), parts);
  EXPECT_EQ(ydom_source_named(nullptr), 0);
  EXPECT_STREQ(ydom_source_name(parts), "parts/templates.xml");
  EXPECT_EQ(ydom_source_name(0), nullptr);
  EXPECT_EQ(ydom_source_name(1 << 20), nullptr);

  ydom_t *doc = ydom_new();
  ydom_set_source(doc, parts);
  ASSERT_EQ(ydom_read_memory(doc, "<r a='1'>\n<e/>text<!--c--></r>"), 1);
  ydom_node_t *r = ydom_node_first_child(doc->root);
  EXPECT_EQ(ydom_node_source(r), parts);
  EXPECT_EQ(ydom_node_source(ydom_node_first_attribute(r)), parts);
  for (ydom_node_t *child = ydom_node_first_child(r); child; child = ydom_node_next(child))
    EXPECT_EQ(ydom_node_source(child), parts) << ydom_node_type(child);
  EXPECT_EQ(ydom_node_source(ydom_add_element(r, strdup("made"))), 0);
  ydom_del(doc);

  parsed main_file("<r><e/></r>");
  EXPECT_EQ(ydom_node_source(ydom_node_first_child(main_file.root_element())), 0);
  EXPECT_EQ(ydom_node_source(nullptr), 0);
}

// Names and short values are kept once per document however many distinct
// ones there are: equal texts share one copy, and every node keeps its own.
TEST(DomRead, ManyDistinctNamesAndShortValuesKeepTheirText) {
  std::string text = "<r>";
  for (int i = 0; i < 3000; i++)
    text += "<e" + std::to_string(i) + " k" + std::to_string(i % 7) + "='" + std::to_string(i) + "'/>";
  parsed p(text + "<e5 k5='5'/></r>");
  ASSERT_EQ(p.status, 1);
  ydom_node_t *child = ydom_node_first_child(p.root_element());
  for (int i = 0; i < 3000; i++, child = ydom_node_next(child)) {
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(std::string(ydom_node_name_ref(child)), "e" + std::to_string(i));
    ASSERT_EQ(std::string(ydom_node_name_ref(ydom_node_first_attribute(child))), "k" + std::to_string(i % 7));
    ASSERT_EQ(std::string(ydom_node_value_ref(ydom_node_first_attribute(child))), std::to_string(i));
  }
  // The last element repeats the sixth: the same copies.
  ydom_node_t *again = ydom_node_last_child(p.root_element());
  ydom_node_t *first = ydom_node_first_child(p.root_element());
  for (int i = 0; i < 5; i++) first = ydom_node_next(first);
  EXPECT_EQ(ydom_node_name_ref(again), ydom_node_name_ref(first));
  EXPECT_EQ(ydom_node_name_ref(ydom_node_first_attribute(again)),
            ydom_node_name_ref(ydom_node_first_attribute(first)));
  EXPECT_EQ(ydom_node_value_ref(ydom_node_first_attribute(again)),
            ydom_node_value_ref(ydom_node_first_attribute(first)));
}

TEST(DomRead, ChildrenInDocumentOrder) {
  parsed p("<a>x<b/>y<!--c--><?pi d?><![CDATA[e]]>z</a>");
  EXPECT_EQ(children_of(p.root_element()),
            (std::vector<std::string>{"3:=x", "1:b=", "3:=y", "6:=c", "5:pi=d", "4:=e", "3:=z"}));
}

TEST(DomRead, TextAroundAnAbandonedTagIsMergedIntoOneNode) {
  parsed p("<a>one<b=c two<d=e three</a>");
  EXPECT_EQ(children_of(p.root_element()), (std::vector<std::string>{"3:=onec twoe three"}));
}

TEST(DomRead, UnmatchedEndTagsAreIgnored) {
  parsed p("<r><a></x><b/></a></r></r></r>");
  EXPECT_EQ(p.status, 1);
  ydom_node_t *a = ydom_node_first_child(p.root_element());
  EXPECT_EQ(children_of(a), (std::vector<std::string>{"1:b="}));
  EXPECT_EQ(ydom_node_child_count(p.doc->root), 1);
}

TEST(DomRead, MissingRootEndTagStillSucceeds) {
  parsed p("<r><a/>");
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(children_of(p.root_element()), (std::vector<std::string>{"1:a="}));
}

TEST(DomRead, LinesOfNodes) {
  parsed p("<r>\n\n\n\n\n\n<e\n/>\n<f/>text\n<!--c-->\n</r>");
  ydom_node_t *e = ydom_node_first_child(p.root_element());
  EXPECT_EQ(ydom_node_line(p.root_element()), 1);
  EXPECT_EQ(ydom_node_line(e), 8);  // the line of the ">" ending the start tag
  EXPECT_EQ(ydom_node_line(ydom_node_next(e)), 9);
  EXPECT_EQ(ydom_node_line(ydom_node_next(ydom_node_next(e))), 10);  // text: the line of the "<" ending it
  EXPECT_EQ(ydom_node_line(ydom_node_next(ydom_node_next(ydom_node_next(e)))), 10);
}

TEST(DomRead, SyntaxErrorKeepsWhatWasBuilt) {
  parsed p("<r><a/><!DOCTYPE x><b/></r>");
  EXPECT_EQ(p.status, TQ_ESYNTAX);
  EXPECT_EQ(children_of(p.root_element()), (std::vector<std::string>{"1:a="}));
  EXPECT_EQ(compact(p.doc), "(null)");
}

TEST(DomRead, BadSources) {
  ydom_t *doc = ydom_new();
  EXPECT_EQ(ydom_read_file(doc, "/nonexistent/x.xml"), 0);
  EXPECT_EQ(ydom_read_memory(doc, nullptr), 0);
  EXPECT_EQ(ydom_read_stream(doc, nullptr), 0);
  ydom_del(doc);
  EXPECT_EQ(ydom_read_memory(nullptr, "<a/>"), 1);
  ydom_del(nullptr);
}

TEST(DomRead, FileAndStream) {
  ydom_t *doc = ydom_new();
  EXPECT_EQ(ydom_read_file(doc, TQ_FIXTURES "/xml/small.xml"), 1);
  EXPECT_EQ(compact(doc),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><deck name=\"d1\"><card id=\"a\"/></deck>");
  ydom_del(doc);
  FILE *stream = fopen(TQ_FIXTURES "/xml/small.xml", "r");
  ASSERT_NE(stream, nullptr);
  doc = ydom_new();
  EXPECT_EQ(ydom_read_stream(doc, stream), 1);
  fclose(stream);
  EXPECT_EQ(ydom_node_child_count(ydom_node_first_child(doc->root)), 1);
  ydom_del(doc);
}

TEST(DomAccessors, DecodeEntitiesAndReturnCopies) {
  parsed p("<r k='a &amp; b' k='second' e='&lt;&#65;&gt;'>x &amp; y<!--&amp;--></r>");
  ydom_node_t *r = p.root_element();
  EXPECT_EQ(take(ydom_node_get_attribute(r, "k")), "a & b");
  EXPECT_EQ(take(ydom_node_get_attribute(r, "e")), "<A>");
  EXPECT_EQ(take(ydom_node_get_attribute(r, "missing")), "(null)");
  EXPECT_STREQ(ydom_node_value_ref(ydom_node_first_attribute(r)), "a &amp; b");  // stored as written
  EXPECT_EQ(ydom_node_attribute_count(r, nullptr), 3);
  EXPECT_EQ(ydom_node_attribute_count(r, "k"), 2);
  EXPECT_EQ(take(ydom_node_value(ydom_node_first_child(r))), "x & y");
  EXPECT_EQ(take(ydom_node_value(ydom_node_last_child(r))), "&");
  EXPECT_EQ(take(ydom_node_value(r)), "(null)");  // an element's text is in its children
  EXPECT_EQ(take(ydom_node_name(r)), "r");
  EXPECT_EQ(take(ydom_node_name(ydom_node_first_child(r))), "(null)");
}

// The attributes of a read element keep the document's order with both
// links set, so that an attribute added by program lands after the last one.
TEST(DomAccessors, ReadAttributesAreLinkedInOrder) {
  std::string text = "<r";
  for (int i = 0; i < 50; i++) text += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
  parsed p(text + "/>");
  ydom_node_t *r = p.root_element();
  ASSERT_NE(ydom_node_add_attribute(r, "added", "x"), nullptr);
  std::vector<std::string> forward, backward;
  ydom_node_t *last = nullptr;
  for (ydom_node_t *a = ydom_node_first_attribute(r); a; a = ydom_node_next(a)) {
    EXPECT_EQ(ydom_node_prev(a), last);
    forward.push_back(ydom_node_name_ref(a));
    last = a;
  }
  for (ydom_node_t *a = last; a; a = ydom_node_prev(a))
    backward.insert(backward.begin(), ydom_node_name_ref(a));
  ASSERT_EQ(forward.size(), 51u);
  for (int i = 0; i < 50; i++) EXPECT_EQ(forward[i], "a" + std::to_string(i));
  EXPECT_EQ(forward.back(), "added");
  EXPECT_EQ(backward, forward);
}

TEST(DomAccessors, KindsAndLinks) {
  parsed p("<r a='1'>t<![CDATA[c]]><?p?><!--m--></r>");
  ydom_node_t *r = p.root_element();
  ydom_node_t *nodes[7] = {p.doc->root, r, ydom_node_first_attribute(r), ydom_node_first_child(r)};
  for (int i = 4; i < 7; i++) nodes[i] = ydom_node_next(nodes[i - 1]);
  int (*predicates[])(const ydom_node_t *) = {
      ydom_node_is_document, ydom_node_is_element,       ydom_node_is_attribute, ydom_node_is_text,
      ydom_node_is_cdata,    ydom_node_is_process_instr, ydom_node_is_comment};
  int kinds[] = {7, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(ydom_node_type(nodes[i]), kinds[i]);
    for (int j = 0; j < 7; j++) EXPECT_EQ(predicates[j](nodes[i]), i == j) << i << " " << j;
    EXPECT_EQ(predicates[i](nullptr), 0);
  }
  EXPECT_EQ(ydom_node_parent(r), p.doc->root);
  EXPECT_EQ(ydom_node_parent(ydom_node_first_attribute(r)), nullptr);
  EXPECT_EQ(ydom_node_last_child(r), nodes[6]);
  EXPECT_EQ(ydom_node_next(nodes[6]), nullptr);
  EXPECT_EQ(ydom_node_prev(nodes[6]), nodes[5]);
  EXPECT_EQ(ydom_node_prev(nodes[3]), nullptr);
  EXPECT_EQ(ydom_node_next(nodes[2]), nullptr);
  EXPECT_EQ(ydom_node_child_count(r), 4);
  EXPECT_EQ(ydom_node_child_count(nullptr), 0);
  EXPECT_EQ(ydom_node_first_child(nullptr), nullptr);
}

// A node kept as a short record: no children or attributes to give, and
// none taken (strings handed over are still released).
void expect_holds_and_takes_nothing(ydom_node_t *node) {
  EXPECT_EQ(ydom_node_first_child(node), nullptr);
  EXPECT_EQ(ydom_node_last_child(node), nullptr);
  EXPECT_EQ(ydom_node_first_attribute(node), nullptr);
  EXPECT_EQ(ydom_node_child_count(node), 0);
  EXPECT_EQ(ydom_node_attribute_count(node, nullptr), 0);
  EXPECT_EQ(ydom_node_attribute_named(node, "a"), nullptr);
  EXPECT_EQ(ydom_add_element(node, strdup("y")), nullptr);
  EXPECT_EQ(ydom_add_text(node, "y"), nullptr);
  EXPECT_EQ(ydom_node_set_attribute(node, "b", "2"), nullptr);
}

// The in-place readers on each kind of node: the name and the stored
// (escaped) value where the kind has them, null or 0 where it does not. The
// sanitizer build poisons the bytes after each short record, so a reader that
// looked past one would fail here.
TEST(DomAccessors, InPlaceReadersGiveWhatEachKindKeeps) {
  parsed p("<r\n a='x &amp; y'>t<![CDATA[c]]><?p d?>\n<!--m--></r>");
  ydom_node_t *r = p.root_element();
  ydom_node_t *text = ydom_node_first_child(r), *cdata = ydom_node_next(text);
  ydom_node_t *instruction = ydom_node_next(cdata), *comment = ydom_node_last_child(r);
  struct {
    const char *what;
    const ydom_node_t *node;
    const char *name, *value;
    int line;
  } cases[] = {
      {"document", p.doc->root, nullptr, nullptr, 0},
      {"element", r, "r", nullptr, 2},
      {"attribute", ydom_node_first_attribute(r), "a", "x &amp; y", 2},
      {"text", text, nullptr, "t", 2},
      {"cdata", cdata, nullptr, "c", 2},
      {"instruction", instruction, "p", "d", 2},
      {"comment", comment, nullptr, "m", 3},
      {"null", nullptr, nullptr, nullptr, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(ydom_node_name_ref(c.node), c.name);
    EXPECT_STREQ(ydom_node_value_ref(c.node), c.value);
    EXPECT_EQ(ydom_node_line(c.node), c.line);
  }
}

// The attribute found by name: the first of that name, never one that only
// shares its first letter, and none on a node that holds no attributes.
TEST(DomAccessors, AttributeNamed) {
  parsed p("<r ab='1' a='2' a2='3' a='4'>t</r>");
  ydom_node_t *r = p.root_element();
  struct {
    const ydom_node_t *node;
    const char *name, *value;
  } cases[] = {
      {r, "a", "2"},
      {r, "ab", "1"},
      {r, "a2", "3"},
      {r, "b", nullptr},
      {r, "", nullptr},
      {r, nullptr, nullptr},
      {nullptr, "a", nullptr},
      {ydom_node_first_child(r), "a", nullptr},
      {p.doc->root, "a", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_STREQ(ydom_node_value_ref(ydom_node_attribute_named(c.node, c.name)), c.value);
  }
}

// An attribute is a short record: the accessors give none of the links it
// does not have, and it takes no children or attributes (strings handed over
// are still released).
TEST(DomAccessors, AttributesHaveNoLinksBelowThem) {
  parsed p("<r a='1'><x/></r>");
  ydom_node_t *a = ydom_node_first_attribute(p.root_element());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ydom_node_parent(a), nullptr);
  expect_holds_and_takes_nothing(a);
  EXPECT_EQ(take(ydom_node_get_attribute(a, "a")), "(null)");
  EXPECT_EQ(ydom_add_comment(a, strdup("y")), nullptr);
  EXPECT_EQ(ydom_node_add_attribute(a, "b", "2"), nullptr);
  for (const char *path : {"x", "..", "@*", "//x", "/r", "x[@a]"}) {
    yvect_t found = ydom_node_xpath(a, path);
    EXPECT_EQ(yvect_count(found), 0u) << path;
    yvect_free(&found, nullptr, nullptr);
  }
  EXPECT_EQ(compact(p.doc), "<?xml?><r a=\"1\"><x/></r>");
}

// Texts, CDATA, instructions and comments are short records too: they keep
// their parent and siblings but hold no children or attributes, and adding
// either to them is refused.
TEST(DomAccessors, LeafNodesHoldNoChildren) {
  parsed p("<r>t<![CDATA[c]]><?p?><!--m--></r>");
  ydom_node_t *r = p.root_element();
  for (ydom_node_t *leaf = ydom_node_first_child(r); leaf; leaf = ydom_node_next(leaf)) {
    SCOPED_TRACE(ydom_node_type(leaf));
    EXPECT_EQ(ydom_node_parent(leaf), r);
    expect_holds_and_takes_nothing(leaf);
    EXPECT_EQ(ydom_add_cdata(leaf, strdup("y")), nullptr);
    yvect_t found = ydom_node_xpath(leaf, "//*");
    EXPECT_EQ(yvect_count(found), 0u);
    yvect_free(&found, nullptr, nullptr);
  }
  EXPECT_EQ(compact(p.doc), "<?xml?><r>t<![CDATA[c]]><?p  ?><!-- m --></r>");
}

// Element and attribute names repeat throughout a deck: the document keeps
// each once.
TEST(DomRead, RepeatedNamesAreKeptOnce) {
  parsed p("<r><card id='1'/><card id='2'/></r>");
  ydom_node_t *first = ydom_node_first_child(p.root_element()), *second = ydom_node_next(first);
  EXPECT_EQ(ydom_node_name_ref(first), ydom_node_name_ref(second));
  EXPECT_EQ(ydom_node_name_ref(ydom_node_first_attribute(first)),
            ydom_node_name_ref(ydom_node_first_attribute(second)));
  EXPECT_STREQ(ydom_node_value_ref(ydom_node_first_attribute(second)), "2");
}

// The tree r > e(k=v) > t, built by program.
ydom_t *small_tree() {
  ydom_t *doc = ydom_new();
  ydom_set_version(doc, "1.0");
  ydom_node_t *r = ydom_add_element(doc->root, strdup("r"));
  ydom_node_t *e = ydom_add_element(r, strdup("e"));
  ydom_node_add_attribute(e, "k", "v");
  ydom_add_text(e, "t");
  return doc;
}

TEST(DomWrite, IndentedForm) {
  ydom_t *doc = small_tree();
  EXPECT_EQ(written(doc), "<?xml version=\"1.0\"?>\n<r>\n\t<e k=\"v\">\n\t\tt\n\t</e>\n</r>\n");
  ydom_del(doc);
}

TEST(DomWrite, CompactForm) {
  ydom_t *doc = small_tree();
  EXPECT_EQ(compact(doc), "<?xml version=\"1.0\"?><r><e k=\"v\">t</e></r>");
  ydom_del(doc);
}

TEST(DomWrite, EveryNodeKindInBothForms) {
  parsed p(
      "<?xml version='1.0' standalone='no'?><r><!--c--><?p d?><![CDATA[x<y]]><empty a='1' b='&amp;'/></r>");
  EXPECT_EQ(written(p.doc),
            "<?xml version=\"1.0\" standalone=\"no\"?>\n<r>\n\t<!-- c -->\n\t<?p d?>\n\t<![CDATA[x<y]]>\n"
            "\t<empty a=\"1\" b=\"&amp;\"/>\n</r>\n");
  EXPECT_EQ(compact(p.doc),
            "<?xml version=\"1.0\" standalone=\"no\"?><r><!-- c --><?p d ?><![CDATA[x<y]]>"
            "<empty a=\"1\" b=\"&amp;\"/></r>");
}

TEST(DomWrite, RefusesNullAndFailedDocuments) {
  parsed failed("<a><!x>");
  char *buffer = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&buffer, &size);
  EXPECT_FALSE(ydom_write(failed.doc, stream));
  EXPECT_FALSE(ydom_write(nullptr, stream));
  fclose(stream);
  EXPECT_EQ(size, 0u);
  free(buffer);
  EXPECT_EQ(ydom_to_string(nullptr), nullptr);
}

TEST(DomChange, TextIsEscapedAndMergedWithAPreviousText) {
  ydom_t *doc = ydom_new();
  ydom_node_t *r = ydom_add_element(doc->root, strdup("r"));
  ydom_node_t *first = ydom_add_text(r, "a<b");
  EXPECT_EQ(ydom_add_text(r, " & c"), first);
  EXPECT_STREQ(ydom_node_value_ref(first), "a&lt;b &amp; c");
  EXPECT_EQ(take(ydom_node_value(first)), "a<b & c");
  ydom_add_comment(r, strdup("note"));
  EXPECT_NE(ydom_add_text(r, "d"), first);
  EXPECT_EQ(ydom_node_child_count(r), 3);
  ydom_del(doc);
}

TEST(DomChange, AttributesSetReplaceAndRemove) {
  ydom_t *doc = ydom_new();
  ydom_node_t *r = ydom_add_element(doc->root, strdup("r"));
  ydom_node_add_attribute(r, "a", "1");
  ydom_node_add_attribute(r, "b", "2");
  ydom_node_add_attribute(r, "a", "3");
  EXPECT_EQ(ydom_node_set_attribute(r, "a", "x\"y"), ydom_node_first_attribute(r));
  EXPECT_STREQ(ydom_node_value_ref(ydom_node_first_attribute(r)), "x&quot;y");
  ydom_node_set_attribute(r, "c", "4");
  ydom_node_remove_attribute(r, "a");  // the first of the two
  EXPECT_EQ(compact(doc), "<?xml?><r b=\"2\" a=\"3\" c=\"4\"/>");
  ydom_node_remove_attribute(r, "b");
  ydom_node_remove_attribute(r, "c");
  ydom_node_remove_attribute(r, "missing");
  EXPECT_EQ(compact(doc), "<?xml?><r a=\"3\"/>");
  ydom_del(doc);
}

TEST(DomChange, DeleteUnlinksFromSiblingsAndParent) {
  parsed p("<r><a><x/></a><b/><c/></r>");
  ydom_node_t *r = p.root_element();
  EXPECT_EQ(ydom_node_del(ydom_node_next(ydom_node_first_child(r))), r);  // b, in the middle
  EXPECT_EQ(ydom_node_del(ydom_node_first_child(r)), r);                  // a, first, with a child
  EXPECT_EQ(compact(p.doc), "<?xml?><r><c/></r>");
  EXPECT_EQ(ydom_node_del(ydom_node_last_child(r)), r);
  EXPECT_EQ(ydom_node_first_child(r), nullptr);
  EXPECT_EQ(ydom_node_last_child(r), nullptr);
  EXPECT_EQ(ydom_node_del(p.doc->root), nullptr);  // refused: the document owns it
  EXPECT_EQ(ydom_node_del(nullptr), nullptr);
}

TEST(DomChange, NullParentsReleaseHandedOverStrings) {
  EXPECT_EQ(ydom_add_element(nullptr, strdup("x")), nullptr);
  EXPECT_EQ(ydom_add_comment(nullptr, strdup("x")), nullptr);
  EXPECT_EQ(ydom_add_cdata(nullptr, strdup("x")), nullptr);
  EXPECT_EQ(ydom_add_process_instr(nullptr, strdup("x"), strdup("y")), nullptr);
  EXPECT_EQ(ydom_add_text(nullptr, "x"), nullptr);
  EXPECT_EQ(ydom_node_add_attribute(nullptr, "x", "y"), nullptr);
}

// A document nested `depth` levels deep, as text.
std::string nested(int depth) {
  std::string text;
  text.reserve(static_cast<size_t>(depth) * 8);
  for (int i = 0; i < depth; i++) text += "<n>";
  text += "leaf";
  for (int i = 0; i < depth; i++) text += "</n>";
  return text;
}

TEST(DomDeep, HundredThousandLevelsAreReadWalkedWrittenAndReleased) {
  const int depth = 100000;
  parsed p(nested(depth));
  ASSERT_EQ(p.status, 1);
  yvect_t all = ydom_xpath(p.doc, "//n");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(yvect_count(all), static_cast<uint32_t>(depth - 1));
  yvect_free(&all, nullptr, nullptr);
  ystr_t text = ydom_to_string(p.doc);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(ystr_len(text), std::string("<?xml?>").size() + nested(depth).size());
  ystr_free(&text);
  // Deleting a deep subtree by program is iterative too.
  EXPECT_EQ(ydom_node_del(ydom_node_first_child(p.root_element())), p.root_element());
}

}  // namespace
