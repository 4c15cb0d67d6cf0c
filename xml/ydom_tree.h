// Node records shared by the DOM modules (builder, tree changes, writer):
// making and linking nodes in the storage of their document. Nodes are never
// released one by one: the whole tree goes with its document's storage, so a
// document nested as deep as memory allows is released without recursion.
#pragma once

#include "ydom.h"
#include "ydom_node.h"
#include "ydom_store.h"

// A new document node with its own storage; null when memory runs out.
ydom_node_t *ydom_new_document_node(void);
// Releases the storage of the document whose node is `root`, and with it
// every node and string of that document.
void ydom_free_document_node(ydom_node_t *root);
// The storage of the document that `node` belongs to: found through its
// parents, so null for an attribute or a node cut from its tree.
ydom_store *ydom_store_of(const ydom_node_t *node);

// `text`, handed over by a caller or the parser, copied into `store` (as a
// name when `name` is set) and released; null when it was null or memory ran
// out.
char *ydom_keep_owned(ydom_store *store, char *text, bool name);

// A new node in `store` with `name` and `value` (either may be null), which
// must already be kept by the store; null when memory runs out. An attribute
// gets the short record, and so does every other kind without children.
ydom_node_t *ydom_node_make(ydom_store *store, int type, char *name, char *value, int line);
// Appends `child` at the end of `parent`'s child list.
void ydom_append_child(ydom_node_t *parent, ydom_node_t *child);
// The last attribute of `element`, or null; found by walking the list.
ydom_node_t *ydom_last_attribute(const ydom_node_t *element);
// Links `attribute` after `last`, which must be `element`'s last attribute
// (null when it has none). Callers that add many attributes keep `last`
// themselves, so adding n attributes takes time linear in n.
void ydom_link_attribute(ydom_node_t *element, ydom_node_t *last, ydom_node_t *attribute);
