// Reading and changing DOM nodes. Values are kept escaped in the tree; the
// readers hand out decoded copies and the writers escape on the way in.
#include <cstdlib>
#include <cstring>

#include "ydom.h"
#include "ydom_tree.h"
#include "ylog.h"
#include "ystr.h"
#include "yxml_text.h"

#define YLOG_MODULE_NAME "ydom"

static int _ydom_has_type(const ydom_node_t *node, int type) {
  return node && node->type == type;
}

int ydom_node_type(const ydom_node_t *node) {
  return node ? node->type : 0;
}
int ydom_node_is_element(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_ELEMENT);
}
int ydom_node_is_attribute(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_ATTRIBUTE);
}
int ydom_node_is_text(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_TEXT);
}
int ydom_node_is_cdata(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_CDATA);
}
int ydom_node_is_process_instr(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_PROCESS_INSTR);
}
int ydom_node_is_comment(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_COMMENT);
}
int ydom_node_is_document(const ydom_node_t *node) {
  return _ydom_has_type(node, YDOM_DOCUMENT);
}

char *ydom_node_name(const ydom_node_t *node) {
  return node ? yxml_copy(node->name) : nullptr;
}

char *ydom_node_value(const ydom_node_t *node) {
  if (!node || node->type == YDOM_ELEMENT || !node->value) return nullptr;
  return ystr_xml_unescape(node->value);
}

static ydom_node_t *_ydom_find_attribute(const ydom_node_t *node, const char *name) {
  if (!node || !name) return nullptr;
  for (ydom_node_t *attribute = node->first_attribute; attribute; attribute = attribute->next)
    if (attribute->name && strcmp(attribute->name, name) == 0) return attribute;
  return nullptr;
}

char *ydom_node_get_attribute(const ydom_node_t *node, const char *name) {
  return ydom_node_value(_ydom_find_attribute(node, name));
}

int ydom_node_child_count(const ydom_node_t *node) {
  int count = 0;
  for (ydom_node_t *child = node ? node->first_child : nullptr; child; child = child->next) count++;
  return count;
}

int ydom_node_attribute_count(const ydom_node_t *node, const char *name) {
  int count = 0;
  for (ydom_node_t *attribute = node ? node->first_attribute : nullptr; attribute;
       attribute = attribute->next)
    if (!name || (attribute->name && strcmp(attribute->name, name) == 0)) count++;
  return count;
}

ydom_node_t *ydom_node_parent(const ydom_node_t *node) {
  return node ? node->parent : nullptr;
}
ydom_node_t *ydom_node_prev(const ydom_node_t *node) {
  return node ? node->prev : nullptr;
}
ydom_node_t *ydom_node_next(const ydom_node_t *node) {
  return node ? node->next : nullptr;
}
ydom_node_t *ydom_node_first_attribute(const ydom_node_t *node) {
  return node ? node->first_attribute : nullptr;
}
ydom_node_t *ydom_node_first_child(const ydom_node_t *node) {
  return node ? node->first_child : nullptr;
}
ydom_node_t *ydom_node_last_child(const ydom_node_t *node) {
  return node ? node->last_child : nullptr;
}

// Appends a new node that takes over `name` and `value`; on failure both are
// released so that the caller's handed-over strings never leak. Messages
// name `operation`, the builder called.
static ydom_node_t *_ydom_add_child(ydom_node_t *parent, int type, char *name, char *value,
                                    const char *operation) {
  ydom_node_t *node = parent ? _ydom_node_make(type, name, value, 0) : nullptr;
  if (!node) {
    if (parent) YLOG_AS(operation, ERR, "Unable to allocate memory");
    free(name);
    free(value);
    return nullptr;
  }
  _ydom_append_child(parent, node);
  return node;
}

ydom_node_t *ydom_add_element(ydom_node_t *parent, char *name) {
  return _ydom_add_child(parent, YDOM_ELEMENT, name, nullptr, __func__);
}

ydom_node_t *ydom_add_comment(ydom_node_t *parent, char *text) {
  return _ydom_add_child(parent, YDOM_COMMENT, nullptr, text, __func__);
}

ydom_node_t *ydom_add_process_instr(ydom_node_t *parent, char *target, char *data) {
  return _ydom_add_child(parent, YDOM_PROCESS_INSTR, target, data, __func__);
}

ydom_node_t *ydom_add_cdata(ydom_node_t *parent, char *text) {
  return _ydom_add_child(parent, YDOM_CDATA, nullptr, text, __func__);
}

// The escaped form of a text given by program; null text counts as empty.
static char *_ydom_escaped(const char *text) {
  return ystr_xml_escape(text ? text : "");
}

ydom_node_t *ydom_add_text(ydom_node_t *parent, const char *text) {
  if (!parent) return nullptr;
  char *escaped = _ydom_escaped(text);
  if (!escaped) return nullptr;
  ydom_node_t *last = parent->last_child;
  if (!last || last->type != YDOM_TEXT) return _ydom_add_child(parent, YDOM_TEXT, nullptr, escaped, __func__);
  size_t old_length = last->value ? strlen(last->value) : 0;
  size_t added = strlen(escaped);
  char *merged = yxml_copy_n(last->value ? last->value : "", old_length);
  char *grown = merged ? static_cast<char *>(realloc(merged, old_length + added + 1)) : nullptr;
  if (grown) memcpy(grown + old_length, escaped, added + 1);
  if (!grown) free(merged);
  merged = grown;
  free(escaped);
  if (!merged) return nullptr;
  free(last->value);
  last->value = merged;
  return last;
}

ydom_node_t *ydom_node_add_attribute(ydom_node_t *element, const char *name, const char *value) {
  if (!element || !name) return nullptr;
  char *name_copy = yxml_copy(name);
  char *escaped = _ydom_escaped(value);
  ydom_node_t *attribute =
      name_copy && escaped ? _ydom_node_make(YDOM_ATTRIBUTE, name_copy, escaped, 0) : nullptr;
  if (!attribute) {
    YLOG(ERR, "Unable to allocate memory");
    free(name_copy);
    free(escaped);
    return nullptr;
  }
  _ydom_link_attribute(element, _ydom_last_attribute(element), attribute);
  return attribute;
}

ydom_node_t *ydom_node_set_attribute(ydom_node_t *element, const char *name, const char *value) {
  ydom_node_t *attribute = _ydom_find_attribute(element, name);
  if (!attribute) return ydom_node_add_attribute(element, name, value);
  char *escaped = _ydom_escaped(value);
  if (!escaped) return nullptr;
  free(attribute->value);
  attribute->value = escaped;
  return attribute;
}

void ydom_node_remove_attribute(ydom_node_t *element, const char *name) {
  ydom_node_t *attribute = _ydom_find_attribute(element, name);
  if (!attribute) return;
  if (attribute->prev)
    attribute->prev->next = attribute->next;
  else
    element->first_attribute = attribute->next;
  if (attribute->next) attribute->next->prev = attribute->prev;
  attribute->prev = attribute->next = nullptr;
  _ydom_free_tree(attribute);
}

ydom_node_t *ydom_node_del(ydom_node_t *node) {
  if (!node) return nullptr;
  if (node->type == YDOM_ATTRIBUTE || node->type == YDOM_DOCUMENT) {
    YLOG(WARN, "Cannot delete an attribute or document node this way");
    return nullptr;
  }
  ydom_node_t *parent = node->parent;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  if (parent && parent->first_child == node) parent->first_child = node->next;
  if (parent && parent->last_child == node) parent->last_child = node->prev;
  node->parent = node->prev = node->next = nullptr;
  _ydom_free_tree(node);
  return parent;
}
