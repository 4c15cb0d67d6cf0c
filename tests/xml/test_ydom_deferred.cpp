// Deferred content: elements read with their content left in the file, loaded
// back and released, checked against an ordinary read of the same file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xml_temp_file.h"
#include "ydom.h"
#include "ydom_deferred.h"
#include "ydom_text.h"
#include "ylog.h"

namespace {

int defer_cards(const ydom_node_t *element, void *) {
  return std::string(ydom_node_name_ref(element)) == "card";
}

// Every node below `node` (or every element, with `elements_only`): kind,
// name, value, line and attributes, indented by depth.
void dump(const ydom_node_t *node, int depth, std::string *out, bool elements_only) {
  for (const ydom_node_t *child = ydom_node_first_child(node); child; child = ydom_node_next(child)) {
    if (elements_only && !ydom_node_is_element(child)) continue;
    const char *name = ydom_node_name_ref(child), *value = ydom_node_value_ref(child);
    *out += std::string(depth, ' ') + std::to_string(ydom_node_type(child)) + " " + (name ? name : "") + "=" +
            (value ? value : "") + " @" + std::to_string(ydom_node_line(child));
    for (const ydom_node_t *a = ydom_node_first_attribute(child); a; a = ydom_node_next(a))
      *out += std::string(" ") + ydom_node_name_ref(a) + "=" + ydom_node_value_ref(a);
    *out += "\n";
    dump(child, depth + 1, out, elements_only);
  }
}

std::string dump(const ydom_node_t *node, bool elements_only = false) {
  std::string out;
  dump(node, 0, &out, elements_only);
  return out;
}

// The element children of the root element.
std::vector<ydom_node_t *> top_elements(ydom_t *doc) {
  std::vector<ydom_node_t *> out;
  for (ydom_node_t *child = ydom_node_first_child(ydom_node_first_child(doc->root)); child;
       child = ydom_node_next(child))
    if (ydom_node_is_element(child)) out.push_back(child);
  return out;
}

// The same file read whole and read with its cards deferred.
struct both_reads {
  ydom_t *whole = ydom_new();
  ydom_t *deferred = ydom_new();
  int whole_status, deferred_status;
  both_reads(const char *path, const ydom_read_hooks &hooks)
      : whole_status(ydom_read_file(whole, path)),
        deferred_status(ydom_read_file_with(deferred, path, &hooks)) {}
  ~both_reads() {
    ydom_del(whole);
    ydom_del(deferred);
  }
};

// Cards with every kind of node, lines spread over the file, a Latin-1 text
// after the declaration, a card left open at the end of the file, and an
// empty one.
const char *const kDeck =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<deck name=\"d\">\n"
    "  <paper type=\"a4\"/>\n"
    "  <card id=\"one\" template=\"t\">\n"
    "    <text x=\"1\">caf\xe9 &amp; <b>bold</b>  tail</text>\n"
    "    <!-- a comment --><![CDATA[raw <x>]]>\n"
    "    <?target some data?>\n"
    "    <group>\n      <card id=\"inner\"/>\n    </group>\n"
    "  </card>\n"
    "  <card id=\"empty\"/>\n"
    "  <note>between</note>\n"
    "  <card id=\"last\">\n"
    "    <rect w=\"2\"/>\n";

TEST(DomDeferred, CardsKeepTheirStartTagAndLoadTheSameNodes) {
  temp_file file(kDeck);
  ydom_read_hooks hooks = {defer_cards, nullptr, nullptr};
  both_reads read(file.path(), hooks);
  ASSERT_EQ(read.whole_status, 1);
  ASSERT_EQ(read.deferred_status, 1);
  std::vector<ydom_node_t *> whole = top_elements(read.whole), deferred = top_elements(read.deferred);
  ASSERT_EQ(whole.size(), deferred.size());
  int cards = 0;
  for (size_t i = 0; i < whole.size(); i++) {
    SCOPED_TRACE(ydom_node_name_ref(whole[i]));
    bool is_card = std::string(ydom_node_name_ref(whole[i])) == "card";
    cards += is_card;
    EXPECT_EQ(ydom_node_is_deferred(deferred[i]), is_card);
    EXPECT_EQ(ydom_node_line(deferred[i]), ydom_node_line(whole[i]));
    EXPECT_EQ(ydom_node_attribute_count(deferred[i], nullptr), ydom_node_attribute_count(whole[i], nullptr));
    if (is_card) {
      EXPECT_EQ(ydom_node_first_child(deferred[i]), nullptr);
    }
    // Loaded, released and loaded again: the same nodes each time.
    for (int round = 0; round < 2; round++) {
      EXPECT_TRUE(ydom_node_load(deferred[i]));
      EXPECT_TRUE(ydom_node_load(deferred[i]));  // already loaded: nothing changes
      EXPECT_EQ(dump(deferred[i]), dump(whole[i]));
      ydom_node_unload(deferred[i]);
      if (is_card) {
        EXPECT_EQ(dump(deferred[i]), "");
      }
    }
  }
  EXPECT_EQ(cards, 3);
  // The first card holds text, comment, CDATA, instruction and a nested card.
  EXPECT_NE(dump(whole[1]).find("caf\xc3\xa9"), std::string::npos);
  EXPECT_NE(dump(whole[1]).find("id=inner"), std::string::npos);
  // The writer loads what it writes and releases it again.
  EXPECT_EQ(compact(read.deferred), compact(read.whole));
  EXPECT_EQ(ydom_node_first_child(deferred[1]), nullptr);
}

// The sources of `node` and every node below it that differ from `source`.
int nodes_not_from(const ydom_node_t *node, int source) {
  int count = ydom_node_source(node) != source;
  for (const ydom_node_t *a = ydom_node_first_attribute(node); a; a = ydom_node_next(a))
    count += ydom_node_source(a) != source;
  for (const ydom_node_t *child = ydom_node_first_child(node); child; child = ydom_node_next(child))
    count += nodes_not_from(child, source);
  return count;
}

// Nodes of deferred content, seen by the hook or loaded later, carry the
// document's source as the rest do.
TEST(DomDeferred, DeferredContentCarriesTheDocumentsSource) {
  temp_file file(kDeck);
  const int source = ydom_source_named("cards/deck.xml");
  int seen_elsewhere = 0;
  ydom_read_hooks hooks = {defer_cards,
                           [](const ydom_node_t *element, void *count) {
                             *static_cast<int *>(count) +=
                                 nodes_not_from(element, ydom_source_named("cards/deck.xml"));
                           },
                           &seen_elsewhere};
  ydom_t *doc = ydom_new();
  ydom_set_source(doc, source);
  ASSERT_EQ(ydom_read_file_with(doc, file.path(), &hooks), 1);
  EXPECT_EQ(seen_elsewhere, 0);
  std::vector<ydom_node_t *> cards = top_elements(doc);
  ASSERT_FALSE(cards.empty());
  for (ydom_node_t *card : cards) {
    ASSERT_TRUE(ydom_node_load(card));
    EXPECT_EQ(nodes_not_from(card, source), 0) << ydom_node_name_ref(card);
  }
  EXPECT_GT(ydom_node_child_count(cards[1]), 0);
  ydom_del(doc);
}

// Hands each deferred card's content, as the hook sees it, to a list.
void note_content(const ydom_node_t *element, void *seen) {
  static_cast<std::vector<std::string> *>(seen)->push_back(dump(element));
}

// The hook sees the elements of the content, with their attributes and
// lines; texts and the like wait for the load.
TEST(DomDeferred, TheHookSeesTheElementsOfEachContentWhileItIsRead) {
  temp_file file(kDeck);
  std::vector<std::string> seen;
  ydom_read_hooks hooks = {defer_cards, note_content, &seen};
  both_reads read(file.path(), hooks);
  ASSERT_EQ(read.deferred_status, 1);
  std::vector<std::string> expected;
  for (ydom_node_t *element : top_elements(read.whole))
    if (std::string(ydom_node_name_ref(element)) == "card") expected.push_back(dump(element, true));
  EXPECT_EQ(seen, expected);
}

std::vector<std::string> &logged() {
  static std::vector<std::string> lines;
  return lines;
}

TEST(DomDeferred, AChangedFileIsNotLoaded) {
  temp_file file(
      "<deck>\n<card id=\"a\"><text>one</text></card>\n<card id=\"b\"><text>two</text></card>\n</deck>");
  ydom_read_hooks hooks = {defer_cards, nullptr, nullptr};
  ydom_t *doc = ydom_new();
  ASSERT_EQ(ydom_read_file_with(doc, file.path(), &hooks), 1);
  ydom_node_t *first = ydom_node_first_child(ydom_node_first_child(doc->root));
  ydom_node_t *second = ydom_node_next(first);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(ydom_node_load(first));
  // Same length, one byte different, inside the second card only.
  file.write(
      "<deck>\n<card id=\"a\"><text>one</text></card>\n<card id=\"b\"><text>twO</text></card>\n</deck>");
  logged().clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback([](const char *line) { logged().push_back(line); });
  EXPECT_FALSE(ydom_node_load(second));
  ylog_reset(YLOG_WARN);
  EXPECT_EQ(ydom_node_first_child(second), nullptr);
  ASSERT_EQ(logged().size(), 1u);
  EXPECT_NE(logged()[0].find(std::string("File '") + file.path() + "' changed while it was in use"),
            std::string::npos);
  EXPECT_NE(logged()[0].find("element 'card' [line 3]"), std::string::npos);
  // What was loaded before stays; a shorter file fails the same way.
  EXPECT_EQ(ydom_node_child_count(first), 1);
  file.write("<deck/>");
  ydom_node_unload(first);
  EXPECT_FALSE(ydom_node_load(first));
  ydom_del(doc);
}

TEST(DomDeferred, ASyntaxErrorInDeferredContentFailsTheRead) {
  temp_file file("<deck><card id=\"a\"><text>one</text><!x></card></deck>");
  ydom_read_hooks hooks = {defer_cards, nullptr, nullptr};
  ydom_t *doc = ydom_new();
  EXPECT_NE(ydom_read_file_with(doc, file.path(), &hooks), 1);
  ydom_del(doc);
}

TEST(DomDeferred, OnlyARegularFileDefersAnything) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = "<deck><card id=\"a\"><text>one</text></card></deck>";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  std::string path = "/dev/fd/" + std::to_string(fds[0]);
  ydom_read_hooks hooks = {defer_cards, nullptr, nullptr};
  ydom_t *doc = ydom_new();
  ASSERT_EQ(ydom_read_file_with(doc, path.c_str(), &hooks), 1);
  close(fds[0]);
  ydom_node_t *card = ydom_node_first_child(ydom_node_first_child(doc->root));
  EXPECT_FALSE(ydom_node_is_deferred(card));
  EXPECT_EQ(ydom_node_child_count(card), 1);
  ydom_del(doc);
}

}  // namespace

// The checksum that tells whether a card's bytes are still those first read:
// the same however the bytes arrive in pieces, and another one when any byte
// changes or the last one is missing.
TEST(DomDeferred, ChecksumIgnoresPiecesAndSeesEveryByte) {
  std::string text;
  for (int i = 0; i < 1000; i++) text += static_cast<char>(i * 7 % 251);
  auto sum = [](const std::string &bytes, size_t piece) {
    ydom_checksum checksum;
    for (size_t at = 0; at < bytes.size(); at += piece)
      checksum.add(reinterpret_cast<const unsigned char *>(bytes.data()) + at,
                   std::min(piece, bytes.size() - at));
    return checksum.value();
  };
  uint64_t whole = sum(text, text.size());
  for (size_t piece : {1, 3, 8, 31, 32, 33, 100, 999}) EXPECT_EQ(sum(text, piece), whole) << piece;
  for (size_t at : {0, 5, 31, 32, 500, 990, 999}) {
    std::string changed = text;
    changed[at] ^= 1;
    EXPECT_NE(sum(changed, 7), whole) << at;
  }
  EXPECT_NE(sum(text.substr(0, 999), 999), whole);
}
