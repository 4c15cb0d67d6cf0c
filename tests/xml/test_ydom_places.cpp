// What the reader says about a file it recovers from or stops at: each message
// names the file, line and column, and the tree built is the one a read that
// says nothing builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xml_temp_file.h"
#include "ydom.h"
#include "ydom_text.h"
#include "ylog.h"

namespace {

std::vector<std::string> &logged() {
  static std::vector<std::string> lines;
  return lines;
}

// The level and text of each line logged, with the file's path written "F".
std::vector<std::string> messages(const std::string &path) {
  std::vector<std::string> out;
  for (std::string line : logged()) {
    size_t level = line.find(")[");
    size_t text = line.find(": ", level);
    if (level == std::string::npos || text == std::string::npos) {
      out.push_back("<unparsed: " + line + ">");
      continue;
    }
    std::string message = line.substr(level + 2, line.find(']', level) - level - 2) + " " +
                          line.substr(text + 2, line.size() - text - 3);
    for (size_t at = message.find(path); at != std::string::npos; at = message.find(path))
      message.replace(at, path.size(), "F");
    out.push_back(message);
  }
  return out;
}

int defer_cards(const ydom_node_t *element, void *) {
  return std::string(ydom_node_name_ref(element)) == "card";
}

struct read_result {
  ystatus status;
  std::vector<std::string> said;
  std::string tree;
};

// Reads `content` from a file, with the content of cards left in it when
// `deferring`, and records what was said and built.
read_result read_file(const std::string &content, bool deferring) {
  temp_file file(content);
  ydom_t *doc = ydom_new();
  logged().clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback([](const char *line) { logged().push_back(line); });
  ydom_read_hooks hooks = {defer_cards, nullptr, nullptr};
  read_result result;
  result.status = ydom_read_file_with(doc, file.path(), deferring ? &hooks : nullptr);
  ylog_reset(YLOG_WARN);
  result.said = messages(file.path());
  result.tree = compact(doc);
  ydom_del(doc);
  return result;
}

// The same text read from memory, where no place can be named and nothing is
// said about what the reader recovers from.
std::string tree_from_memory(const std::string &content) {
  ydom_t *doc = ydom_new();
  ydom_read_memory(doc, content.c_str());
  std::string tree = compact(doc);
  ydom_del(doc);
  return tree;
}

struct place_case {
  const char *what;
  const char *content;
  std::vector<std::string> said;
};

const place_case kPlaceCases[] = {
    {"a well-formed file says nothing",
     "<deck>\n  <card><text>a &amp; b &#233; &#xE9; &lt;&gt;&quot;&apos;</text></card>\n</deck>\n",
     {}},
    {"an element left open inside another names where it opened and where its parent ended",
     "<deck>\n<templates>\n<template id=\"t\">\n<text>\n  x\n</template>\n</templates>\n</deck>\n",
     {"WARN F:6:1: <text> opened at line 4 is not closed"}},
    {"every element between the end tag and its own start is not closed",
     "<a>\n  <b><c>\n  </a>\n",
     {"WARN F:3:3: <c> opened at line 2 is not closed", "WARN F:3:3: <b> opened at line 2 is not closed"}},
    {"an end tag no open element has mismatches the current one",
     "<deck>\n  <template id=\"t\">\n    <text>x</text>\n  </card>\n  </template>\n</deck>\n",
     {"WARN F:4:3: mismatched end tag </card> for <template> opened at line 2"}},
    {"an end tag with no element open closes nothing",
     "<deck/>\n</deck>\n",
     {"WARN F:2:1: end tag </deck> closes no element"}},
    {"elements open at the end of the file are named there, innermost first",
     "<deck>\n <card>\n  <text>x",
     {"WARN F:3:10: <text> opened at line 3 is not closed",
      "WARN F:3:10: <card> opened at line 2 is not closed",
      "WARN F:3:10: <deck> opened at line 1 is not closed"}},
    {"an ampersand in character data",
     "<deck>\n  <text>Salt & pepper</text>\n</deck>\n",
     {"WARN F:2:14: '&' must start a reference (write &amp;)"}},
    {"an ampersand in the content of a card, which a deferring read does not gather",
     "<deck>\n<card><text>a & b</text></card>\n</deck>\n",
     {"WARN F:2:15: '&' must start a reference (write &amp;)"}},
    {"an ampersand in an attribute value",
     "<deck>\n<card id=\"a&b\"/>\n</deck>\n",
     {"WARN F:2:12: '&' must start a reference (write &amp;)"}},
    {"names the decoder does not know, numbers without digits or without ';'",
     "<d>&nbsp; &#; &#x; &#12 &</d>",
     {"WARN F:1:4: '&' must start a reference (write &amp;)",
      "WARN F:1:11: '&' must start a reference (write &amp;)",
      "WARN F:1:15: '&' must start a reference (write &amp;)",
      "WARN F:1:20: '&' must start a reference (write &amp;)",
      "WARN F:1:25: '&' must start a reference (write &amp;)"}},
    {"a syntax error that stops the read keeps its messages and gains the place",
     "<deck>\n  <card a=b>\n</deck>\n",
     {"ERR F:2:11: Syntax error", "ERR Bad end"}},
    {"columns count from the last line feed of a long run of text",
     "<d>\n\n\nsome text\nmore text\n   <x a='1' b='2'></y></x></d>",
     {"WARN F:6:19: mismatched end tag </y> for <x> opened at line 6"}},
};

TEST(DomPlaces, EachMessageNamesFileLineAndColumnAndTheTreeIsTheSame) {
  for (const place_case &c : kPlaceCases) {
    for (bool deferring : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (deferring ? ", cards deferred" : ""));
      read_result result = read_file(c.content, deferring);
      EXPECT_EQ(result.said, c.said);
      if (result.status == TQ_OK && !deferring) {
        EXPECT_EQ(result.tree, tree_from_memory(c.content));
      }
    }
  }
}

TEST(DomPlaces, AnElementWarnedAboutOnceIsNotWarnedAboutAgain) {
  // Every end tag after the open <text> names an element around it: one
  // message, not one per end tag, and none at the end of the file.
  read_result result = read_file(
      "<deck>\n<templates>\n<template>\n<text>\n</template>\n<template></template>\n</templates>\n</deck>\n",
      false);
  EXPECT_EQ(result.said, std::vector<std::string>{"WARN F:5:1: <text> opened at line 4 is not closed"});
}

TEST(DomPlaces, AReferenceAcrossTheEndOfAReadBlockIsNotMisjudged) {
  // The stream is read in blocks of 64 KiB; references fall on every offset
  // around the first block's end.
  std::string content = "<d>" + std::string(65536 - 3 - 8, 'x');
  for (int i = 0; i < 16; i++) content += "&amp;";
  content += "</d>";
  read_result result = read_file(content, false);
  EXPECT_EQ(result.said, std::vector<std::string>{});
}

}  // namespace
