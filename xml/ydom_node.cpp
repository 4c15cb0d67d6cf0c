// Reading and changing DOM nodes. Values are kept escaped in the tree; the
// readers hand out decoded copies and the writers escape on the way in.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "xml_messages.h"
#include "ydom.h"
#include "ydom_tree.h"
#include "ystr.h"
#include "yxml_text.h"

#define YLOG_MODULE_NAME "ydom"

static int ydom_has_type(const ydom_node_t *node, int type) {
  return node && node->type == type;
}

int ydom_node_type(const ydom_node_t *node) {
  return node ? node->type : 0;
}
int ydom_node_is_element(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_ELEMENT);
}
int ydom_node_is_attribute(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_ATTRIBUTE);
}
int ydom_node_is_text(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_TEXT);
}
int ydom_node_is_cdata(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_CDATA);
}
int ydom_node_is_process_instr(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_PROCESS_INSTR);
}
int ydom_node_is_comment(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_COMMENT);
}
int ydom_node_is_document(const ydom_node_t *node) {
  return ydom_has_type(node, YDOM_DOCUMENT);
}

char *ydom_node_name(const ydom_node_t *node) {
  return node ? yxml_copy(node->name) : nullptr;
}

char *ydom_node_value(const ydom_node_t *node) {
  if (!node || node->type == YDOM_ELEMENT || !node->value) return nullptr;
  return ystr_xml_unescape(node->value);
}

int ydom_node_line(const ydom_node_t *node) {
  return node ? node->line : 0;
}

bool ydom_node_blank_before(const ydom_node_t *node) {
  return node && node->blank_before;
}

const char *ydom_node_name_ref(const ydom_node_t *node) {
  return node ? node->name : nullptr;
}

const char *ydom_node_value_ref(const ydom_node_t *node) {
  return node && node->type != YDOM_ELEMENT ? node->value : nullptr;
}

// Readers ask for many names, most of them missing, so the first letters are
// compared before the call that compares whole names.
ydom_node_t *ydom_node_attribute_named(const ydom_node_t *element, const char *name) {
  if (!element || !name || !ydom_has_children(element)) return nullptr;
  for (ydom_node_t *attribute = element->first_attribute; attribute; attribute = attribute->next)
    if (attribute->name && attribute->name[0] == name[0] && strcmp(attribute->name, name) == 0)
      return attribute;
  return nullptr;
}

char *ydom_node_get_attribute(const ydom_node_t *node, const char *name) {
  return ydom_node_value(ydom_node_attribute_named(node, name));
}

int ydom_node_child_count(const ydom_node_t *node) {
  int count = 0;
  for (ydom_node_t *child = ydom_node_first_child(node); child; child = child->next) count++;
  return count;
}

int ydom_node_attribute_count(const ydom_node_t *node, const char *name) {
  int count = 0;
  for (ydom_node_t *attribute = ydom_node_first_attribute(node); attribute; attribute = attribute->next)
    if (!name || (attribute->name && strcmp(attribute->name, name) == 0)) count++;
  return count;
}

// The links after `next`, which an attribute's short record does not have.
ydom_node_t *ydom_node_parent(const ydom_node_t *node) {
  return node && ydom_has_links(node) ? node->parent : nullptr;
}
ydom_node_t *ydom_node_prev(const ydom_node_t *node) {
  return node ? node->prev : nullptr;
}
ydom_node_t *ydom_node_next(const ydom_node_t *node) {
  return node ? node->next : nullptr;
}
ydom_node_t *ydom_node_first_attribute(const ydom_node_t *node) {
  return node && ydom_has_children(node) ? node->first_attribute : nullptr;
}
ydom_node_t *ydom_node_first_child(const ydom_node_t *node) {
  return node && ydom_has_children(node) ? node->first_child : nullptr;
}
ydom_node_t *ydom_node_last_child(const ydom_node_t *node) {
  return node && ydom_has_children(node) ? node->last_child : nullptr;
}

// The storage that changes to `node`'s tree go to; null, with a warning
// naming `operation`, for a node outside any document (one cut from its tree
// or an attribute).
static ydom_store *ydom_store_for_change(const ydom_node_t *node, const char *operation) {
  ydom_store *store = ydom_store_of(node);
  if (!store) YLOG_SAY(operation, kMsgNodeOutsideDocument);
  return store;
}

// The same for a change that adds to `node`'s children or attributes, which
// only elements and the document have room for; null for any other kind.
static ydom_store *ydom_store_for_adding(const ydom_node_t *node, const char *operation) {
  if (node && !ydom_has_children(node)) {
    YLOG_SAY(operation, kMsgNodeHoldsNothing);
    return nullptr;
  }
  return ydom_store_for_change(node, operation);
}

// Appends a new node with copies of `name` and `value`, which are released
// in every case so that the caller's handed-over strings never leak.
// Messages name `operation`, the builder called.
static ydom_node_t *ydom_add_child(ydom_node_t *parent, int type, char *name, char *value,
                                   const char *operation) {
  ydom_store *store = parent ? ydom_store_for_adding(parent, operation) : nullptr;
  if (!store) {
    free(name);
    free(value);
    return nullptr;
  }
  bool given_name = name, given_value = value;
  char *kept_name = ydom_keep_owned(store, name, true);
  char *kept_value = ydom_keep_owned(store, value, false);
  ydom_node_t *node = nullptr;
  if ((kept_name || !given_name) && (kept_value || !given_value))
    node = ydom_node_make(store, type, kept_name, kept_value, 0);
  if (!node) {
    YLOG_SAY(operation, kMsgNoMemory);
    return nullptr;
  }
  ydom_append_child(parent, node);
  return node;
}

ydom_node_t *ydom_add_element(ydom_node_t *parent, char *name) {
  return ydom_add_child(parent, YDOM_ELEMENT, name, nullptr, kOpYdomAddElement);
}

ydom_node_t *ydom_add_comment(ydom_node_t *parent, char *text) {
  return ydom_add_child(parent, YDOM_COMMENT, nullptr, text, kOpYdomAddComment);
}

ydom_node_t *ydom_add_process_instr(ydom_node_t *parent, char *target, char *data) {
  return ydom_add_child(parent, YDOM_PROCESS_INSTR, target, data, kOpYdomAddProcessInstr);
}

ydom_node_t *ydom_add_cdata(ydom_node_t *parent, char *text) {
  return ydom_add_child(parent, YDOM_CDATA, nullptr, text, kOpYdomAddCdata);
}

// The escaped form of a text given by program; null text counts as empty.
static char *ydom_escaped(const char *text) {
  return ystr_xml_escape(text ? text : "");
}

// Text added after a text node joins it: the joined text replaces the old
// one, which stays unused in the storage.
ydom_node_t *ydom_add_text(ydom_node_t *parent, const char *text) {
  if (!parent) return nullptr;
  ydom_store *store = ydom_store_for_adding(parent, kOpYdomAddText);
  char *escaped = store ? ydom_escaped(text) : nullptr;
  if (!escaped) return nullptr;
  ydom_node_t *last = parent->last_child;
  if (!last || last->type != YDOM_TEXT)
    return ydom_add_child(parent, YDOM_TEXT, nullptr, escaped, kOpYdomAddText);
  char *merged = nullptr;
  try {
    merged = store->keep((std::string(last->value ? last->value : "") + escaped).c_str());
  } catch (const std::bad_alloc &) {
    merged = nullptr;
  }
  free(escaped);
  if (!merged) return nullptr;
  last->value = merged;
  return last;
}

ydom_node_t *ydom_node_add_attribute(ydom_node_t *element, const char *name, const char *value) {
  if (!element || !name) return nullptr;
  ydom_store *store = ydom_store_for_adding(element, kOpYdomAddAttribute);
  if (!store) return nullptr;
  char *escaped = ydom_escaped(value);
  char *kept_name = store->keep_name(name);
  char *kept_value = store->keep(escaped);
  free(escaped);
  ydom_node_t *attribute =
      kept_name && kept_value ? ydom_node_make(store, YDOM_ATTRIBUTE, kept_name, kept_value, 0) : nullptr;
  if (!attribute) {
    YLOG_SAY(kOpYdomAddAttribute, kMsgNoMemory);
    return nullptr;
  }
  ydom_link_attribute(element, ydom_last_attribute(element), attribute);
  return attribute;
}

ydom_node_t *ydom_node_set_attribute(ydom_node_t *element, const char *name, const char *value) {
  ydom_node_t *attribute = ydom_node_attribute_named(element, name);
  if (!attribute) return ydom_node_add_attribute(element, name, value);
  ydom_store *store = ydom_store_for_change(element, kOpYdomSetAttribute);
  char *escaped = store ? ydom_escaped(value) : nullptr;
  char *kept = store ? store->keep(escaped) : nullptr;
  free(escaped);
  if (!kept) return nullptr;
  attribute->value = kept;
  return attribute;
}

void ydom_node_remove_attribute(ydom_node_t *element, const char *name) {
  ydom_node_t *attribute = ydom_node_attribute_named(element, name);
  if (!attribute) return;
  if (attribute->prev)
    attribute->prev->next = attribute->next;
  else
    element->first_attribute = attribute->next;
  if (attribute->next) attribute->next->prev = attribute->prev;
  attribute->prev = attribute->next = nullptr;
}

ydom_node_t *ydom_node_del(ydom_node_t *node) {
  if (!node) return nullptr;
  if (node->type == YDOM_ATTRIBUTE || node->type == YDOM_DOCUMENT) {
    YLOG_SAY(kOpYdomNodeDel, kMsgCannotDeleteNode);
    return nullptr;
  }
  ydom_node_t *parent = node->parent;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  if (parent && parent->first_child == node) parent->first_child = node->next;
  if (parent && parent->last_child == node) parent->last_child = node->prev;
  node->parent = node->prev = node->next = nullptr;
  return parent;
}
