// Making and linking DOM nodes in their document's storage.
#include "ydom_tree.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#include "ydom_deferred.h"

namespace {

// The document node comes first, so that a document node found by walking
// up from any node of its tree leads to the storage.
struct document_record {
  ydom_node_t node;
  ydom_store *store;
  ydom_deferred_file *deferred;  // null when no content stays in the file
};

// The record of the document that `node` belongs to, found through its
// parents; null for an attribute or a node cut from its tree.
document_record *record_of(const ydom_node_t *node) {
  while (node && node->type != YDOM_DOCUMENT) node = ydom_has_links(node) ? node->parent : nullptr;
  return node ? reinterpret_cast<document_record *>(const_cast<ydom_node_t *>(node)) : nullptr;
}

}  // namespace

ydom_node_t *ydom_new_document_node(void) {
  auto *store = new (std::nothrow) ydom_store;
  if (!store) return nullptr;
  auto *record = static_cast<document_record *>(store->allocate(sizeof(document_record)));
  if (!record) {
    delete store;
    return nullptr;
  }
  record->node.type = YDOM_DOCUMENT;
  record->store = store;
  return &record->node;
}

void ydom_free_document_node(ydom_node_t *root) {
  if (!root) return;
  auto *record = reinterpret_cast<document_record *>(root);
  delete record->deferred;
  delete record->store;
}

ydom_store *ydom_store_of(const ydom_node_t *node) {
  document_record *record = record_of(node);
  return record ? record->store : nullptr;
}

ydom_deferred_file *ydom_deferred_of(const ydom_node_t *node) {
  document_record *record = record_of(node);
  return record ? record->deferred : nullptr;
}

void ydom_set_deferred(ydom_node_t *root, ydom_deferred_file *deferred) {
  auto *record = reinterpret_cast<document_record *>(root);
  delete record->deferred;
  record->deferred = deferred;
}

char *ydom_keep_owned(ydom_store *store, char *text, bool name) {
  char *kept = name ? store->keep_name(text) : store->keep(text);
  free(text);
  return kept;
}

ydom_node_t *ydom_node_make(ydom_store *store, int type, char *name, char *value, int line) {
  size_t size = sizeof(ydom_node_t);
  if (type == YDOM_ATTRIBUTE)
    size = offsetof(ydom_node_t, parent);
  else if (type != YDOM_ELEMENT && type != YDOM_DOCUMENT)
    size = offsetof(ydom_node_t, first_attribute);
  auto *node = static_cast<ydom_node_t *>(store->allocate(size));
  if (!node) return nullptr;
  node->type = type;
  node->name = name;
  node->value = value;
  node->line = line;
  node->blank_before = 0;
  node->source = 0;
  return node;
}

void ydom_append_child(ydom_node_t *parent, ydom_node_t *child) {
  child->parent = parent;
  child->prev = parent->last_child;
  child->next = nullptr;
  if (parent->last_child)
    parent->last_child->next = child;
  else
    parent->first_child = child;
  parent->last_child = child;
}

ydom_node_t *ydom_last_attribute(const ydom_node_t *element) {
  ydom_node_t *last = element->first_attribute;
  while (last && last->next) last = last->next;
  return last;
}

void ydom_link_attribute(ydom_node_t *element, ydom_node_t *last, ydom_node_t *attribute) {
  attribute->prev = last;
  attribute->next = nullptr;
  if (last)
    last->next = attribute;
  else
    element->first_attribute = attribute;
}
