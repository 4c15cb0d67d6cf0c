// Path language evaluator. The path is read left to right by a cursor; each
// step turns the current node set into a new one. Sets are std::vector while
// working (so an allocation failure surfaces once, as bad_alloc) and become a
// yvect_t at the end. The descendant walk follows parent and sibling links,
// so a deep tree never deepens the stack.
#include "ydom_xpath.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xml_messages.h"
#include "ydom.h"
#include "ydom_node.h"
#include "ystr.h"

#define YLOG_MODULE_NAME "ydom"

namespace {

using node_set = std::vector<ydom_node_t *>;

bool is_stop(char c) {
  return c == '\0' || ystr_is_blank(c) || strchr("<>/?![]|", c);
}

const char *skip_blanks(const char *p) {
  while (ystr_is_blank(*p)) p++;
  return p;
}

// A word of the path. Quoted parts are kept whole, quotes included, so a
// quoted value may hold blanks and stop characters. A parenthesis makes the
// token invalid.
struct token {
  std::string_view text;
  bool valid = true;
};

// Reads a token at `*cursor` and leaves the cursor on the next non-blank.
token read_token(const char **cursor) {
  const char *p = skip_blanks(*cursor);
  const char *start = p;
  token result;
  while (!is_stop(*p)) {
    if (*p == '(' || *p == ')') result.valid = false;
    if (*p == '"' || *p == '\'') {
      const char *close = strchr(p + 1, *p);
      p = close ? close + 1 : p + strlen(p);
      continue;
    }
    p++;
  }
  result.text = std::string_view(start, static_cast<size_t>(p - start));
  *cursor = skip_blanks(p);
  return result;
}

// Removes one surrounding pair of single or double quotes.
std::string_view unquote(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

bool name_is(const ydom_node_t *node, std::string_view name) {
  return node->name && node->name == name;
}

// A name token matches an element child: "*" matches every one.
bool matches_name(const ydom_node_t *node, std::string_view name) {
  return node->type == YDOM_ELEMENT && (name.starts_with('*') || name_is(node, name));
}

// "//": each node, then every element below it in document order.
void add_descendants(ydom_node_t *top, node_set &out) {
  out.push_back(top);
  ydom_node_t *node = ydom_node_first_child(top);
  while (node) {
    if (node->type == YDOM_ELEMENT) out.push_back(node);
    if (ydom_node_first_child(node)) {
      node = node->first_child;
      continue;
    }
    while (node != top && !node->next) node = node->parent;
    if (node == top) break;
    node = node->next;
  }
}

node_set step_descendants(const node_set &nodes) {
  node_set out;
  for (ydom_node_t *node : nodes) add_descendants(node, out);
  return out;
}

// "/" at the start: the top of each node's parent chain.
node_set step_root(const node_set &nodes) {
  node_set out;
  for (ydom_node_t *node : nodes) {
    while (ydom_node_parent(node)) node = node->parent;
    out.push_back(node);
  }
  return out;
}

// "..": element parents, each listed once at its first occurrence.
node_set step_parent(const node_set &nodes) {
  node_set out;
  std::unordered_set<ydom_node_t *> seen;
  for (ydom_node_t *node : nodes)
    if (ydom_node_parent(node) && node->parent->type == YDOM_ELEMENT && seen.insert(node->parent).second)
      out.push_back(node->parent);
  return out;
}

// "@name": matching attributes of each node; "@*" takes them all.
node_set step_attributes(const node_set &nodes, std::string_view name) {
  node_set out;
  for (ydom_node_t *node : nodes)
    for (ydom_node_t *attribute = ydom_node_first_attribute(node); attribute; attribute = attribute->next)
      if (name.starts_with('*') || name_is(attribute, name)) out.push_back(attribute);
  return out;
}

// The alternatives of a union or predicate: tokens separated by "|".
std::vector<token> read_alternatives(const char **cursor) {
  std::vector<token> alternatives;
  alternatives.push_back(read_token(cursor));
  while (**cursor == '|') {
    (*cursor)++;
    alternatives.push_back(read_token(cursor));
  }
  return alternatives;
}

// Child step: element children named by each alternative, grouped by
// alternative, then by context node, then in document order.
node_set step_children(const node_set &nodes, const std::vector<token> &alternatives) {
  node_set out;
  for (const token &alternative : alternatives) {
    if (!alternative.valid) continue;
    for (ydom_node_t *node : nodes)
      for (ydom_node_t *child = ydom_node_first_child(node); child; child = child->next)
        if (matches_name(child, alternative.text)) out.push_back(child);
  }
  return out;
}

// "@name" or "@name=value" inside a predicate. Values are compared with the
// stored (escaped) text; an empty value only asks for the attribute.
bool attribute_test(const ydom_node_t *node, std::string_view test) {
  size_t equals = test.find('=');
  std::string_view name = test.substr(0, equals);
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = test.substr(equals + 1);
    while (!value.empty() && ystr_is_blank(value.front())) value.remove_prefix(1);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
      size_t close = value.find(value.front(), 1);
      value = value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    }
  }
  for (const ydom_node_t *attribute = ydom_node_first_attribute(node); attribute; attribute = attribute->next)
    if (name_is(attribute, name) && (value.empty() || (attribute->value && attribute->value == value)))
      return true;
  return false;
}

bool child_test(const ydom_node_t *node, std::string_view name) {
  for (const ydom_node_t *child = ydom_node_first_child(node); child; child = child->next)
    if (name_is(child, name)) return true;
  return false;
}

bool predicate_holds(const ydom_node_t *node, std::string_view test) {
  if (test.starts_with('@')) return attribute_test(node, test.substr(1));
  return child_test(node, test);
}

// "[a|@b|@c='v']": each node once per alternative that holds.
node_set step_predicate(const node_set &nodes, const std::vector<token> &alternatives) {
  node_set out;
  for (ydom_node_t *node : nodes)
    for (const token &alternative : alternatives)
      if (alternative.valid && predicate_holds(node, alternative.text)) out.push_back(node);
  return out;
}

// Length of the comparison operator at p, or 0. Only "=" and "!=" are
// evaluated; the ordering operators (also in their escaped spelling) end the
// evaluation with no result.
size_t comparison_length(const char *p, bool *supported) {
  static const char *const evaluated[] = {"!=", "="};
  static const char *const refused[] = {"<=", ">=", "<", ">", "&lt;=", "&gt;=", "&lt;", "&gt;"};
  for (const char *op : evaluated)
    if (strncmp(p, op, strlen(op)) == 0) return *supported = true, strlen(op);
  for (const char *op : refused)
    if (strncmp(p, op, strlen(op)) == 0) return *supported = false, strlen(op);
  return 0;
}

// The text a node is compared by: an attribute's decoded value, an element's
// name; other nodes never compare.
bool comparison_holds(const ydom_node_t *node, std::string_view value, bool equal) {
  if (node->type == YDOM_ELEMENT) return (node->name && node->name == value) == equal;
  if (node->type != YDOM_ATTRIBUTE) return false;
  char *decoded = ydom_node_value(node);
  bool same = (decoded ? std::string_view(decoded) : std::string_view()) == value;
  free(decoded);
  return same == equal;
}

// The first node that satisfies the comparison, alone, or an empty set.
node_set step_comparison(const node_set &nodes, std::string_view value, bool equal) {
  for (ydom_node_t *node : nodes)
    if (comparison_holds(node, value, equal)) return node_set{node};
  return node_set{};
}

// Evaluation state: the path cursor and the current set.
struct evaluation {
  const char *cursor;
  node_set nodes;
  bool finished = false;  // the path ended early (comparison or bad step)
  bool refused = false;   // an unsupported comparison: no result at all
};

void do_comparison(evaluation &state, size_t length, bool supported) {
  state.finished = true;
  if (!supported) {
    state.refused = true;
    return;
  }
  bool equal = *state.cursor == '=';
  state.cursor += length;
  token value = read_token(&state.cursor);
  state.nodes = step_comparison(state.nodes, unquote(value.text), equal);
  YLOG_TRACE_OF(kOpYdomPath, kTraceAfterComparison);
}

// A child step; a missing or invalid last name ends the evaluation with the
// set as it was.
void do_child_step(evaluation &state) {
  const char *before = state.cursor;
  std::vector<token> alternatives = read_alternatives(&state.cursor);
  if (!alternatives.back().valid || state.cursor == before) {
    YLOG_TRACE_OF(kOpYdomPath, kTraceAbnormalEnd);
    state.finished = true;
    return;
  }
  state.nodes = step_children(state.nodes, alternatives);
}

void do_predicate(evaluation &state) {
  state.cursor++;
  std::vector<token> alternatives = read_alternatives(&state.cursor);
  if (alternatives.back().valid) state.nodes = step_predicate(state.nodes, alternatives);
  if (*state.cursor == ']') state.cursor++;
}

// Runs one step at the cursor.
void do_step(evaluation &state, bool first_position) {
  const char *p = state.cursor;
  bool supported = false;
  if (p[0] == '/' && p[1] == '/') {
    state.nodes = step_descendants(state.nodes);
    state.cursor += 2;
  } else if (p[0] == '/') {
    if (first_position) state.nodes = step_root(state.nodes);
    state.cursor++;
  } else if (p[0] == '.' && p[1] == '.') {
    state.nodes = step_parent(state.nodes);
    state.cursor += 2;
  } else if (p[0] == '@') {
    state.cursor++;
    token name = read_token(&state.cursor);
    if (name.valid) state.nodes = step_attributes(state.nodes, name.text);
  } else if (p[0] == '[') {
    do_predicate(state);
  } else if (size_t length = comparison_length(p, &supported)) {
    do_comparison(state, length, supported);
  } else {
    do_child_step(state);
  }
}

yvect_t to_yvect(const node_set &nodes) {
  yvect_t result = yvect_new();
  if (result && !nodes.empty() &&
      !yvect_append_array(&result, reinterpret_cast<void **>(const_cast<ydom_node_t **>(nodes.data())),
                          static_cast<uint32_t>(nodes.size())))
    yvect_free(&result, nullptr, nullptr);
  return result;
}

yvect_t evaluate(evaluation &state) {
  bool first_position = true;
  while (*state.cursor && !state.finished) {
    if (ystr_is_blank(*state.cursor)) {
      state.cursor++;
    } else {
      do_step(state, first_position);
    }
    first_position = false;
  }
  if (state.refused) return nullptr;
  yvect_t result = to_yvect(state.nodes);
  if (!result) YLOG_SAY(kOpYdomPath, kMsgNoMemory);
  return result;
}

}  // namespace

yvect_t ydom_get_nodes_from_xpath(yvect_t nodes, const char *path) {
  YLOG_TRACE_OF(kOpYdomPath, kTraceEntering);
  if (!nodes || yvect_count(nodes) == 0 || !path || !*path) {
    YLOG_TRACE_OF(kOpYdomPath, kTraceNoInputNodes);
    yvect_free(&nodes, nullptr, nullptr);
    return nullptr;
  }
  yvect_t result = nullptr;
  try {
    evaluation state{path, node_set(reinterpret_cast<ydom_node_t **>(nodes),
                                    reinterpret_cast<ydom_node_t **>(nodes) + yvect_count(nodes))};
    yvect_free(&nodes, nullptr, nullptr);
    result = evaluate(state);
  } catch (const std::bad_alloc &) {
    YLOG_TRACE_OF(kOpYdomPath, kTraceMemoryError);
    yvect_free(&nodes, nullptr, nullptr);
  }
  YLOG_TRACE_OF(kOpYdomPath, kTraceExiting);
  return result;
}
