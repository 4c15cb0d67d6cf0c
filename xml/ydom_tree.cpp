// Making, linking and releasing DOM nodes.
#include "ydom_tree.h"

#include <cstdlib>

#include "ymalloc.h"

ydom_node_t *_ydom_node_make(int type, char *name, char *value, int line) {
  auto *node = static_cast<ydom_node_t *>(malloc0(sizeof(ydom_node_t)));
  if (!node) return nullptr;
  node->type = type;
  node->name = name;
  node->value = value;
  node->line = line;
  return node;
}

void _ydom_append_child(ydom_node_t *parent, ydom_node_t *child) {
  child->parent = parent;
  child->prev = parent->last_child;
  child->next = nullptr;
  if (parent->last_child)
    parent->last_child->next = child;
  else
    parent->first_child = child;
  parent->last_child = child;
}

ydom_node_t *_ydom_last_attribute(const ydom_node_t *element) {
  ydom_node_t *last = element->first_attribute;
  while (last && last->next) last = last->next;
  return last;
}

void _ydom_link_attribute(ydom_node_t *element, ydom_node_t *last, ydom_node_t *attribute) {
  attribute->parent = nullptr;
  attribute->prev = last;
  attribute->next = nullptr;
  if (last)
    last->next = attribute;
  else
    element->first_attribute = attribute;
}

// Frees one node that no longer has children: its attributes, then its own
// strings, then the record.
static void _ydom_free_leaf(ydom_node_t *node) {
  ydom_node_t *attribute = node->first_attribute;
  while (attribute) {
    ydom_node_t *next = attribute->next;
    free(attribute->name);
    free(attribute->value);
    free(attribute);
    attribute = next;
  }
  free(node->name);
  free(node->value);
  free(node);
}

// Depth first without recursion: go down to a leaf, free it, continue with
// its next sibling or, when it was the last child, with its parent, which has
// then become a leaf itself.
void _ydom_free_tree(ydom_node_t *top) {
  ydom_node_t *node = top;
  while (node) {
    if (node->first_child) {
      node = node->first_child;
      continue;
    }
    ydom_node_t *parent = node->parent;
    ydom_node_t *next = node->next;
    bool done = node == top;
    _ydom_free_leaf(node);
    if (done) return;
    parent->first_child = next;
    if (!next) parent->last_child = nullptr;
    node = next ? next : parent;
  }
}
