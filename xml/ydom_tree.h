// Node records shared by the DOM modules (builder, tree changes, writer):
// making, linking and releasing nodes without recursion, so that a document
// nested as deep as memory allows can be released without exhausting the
// stack.
#pragma once

#include "ydom.h"

// A new node owning `name` and `value` (either may be null); null when memory
// runs out, in which case the caller still owns both strings.
ydom_node_t *_ydom_node_make(int type, char *name, char *value, int line);
// Appends `child` at the end of `parent`'s child list.
void _ydom_append_child(ydom_node_t *parent, ydom_node_t *child);
// The last attribute of `element`, or null; found by walking the list.
ydom_node_t *_ydom_last_attribute(const ydom_node_t *element);
// Links `attribute` after `last`, which must be `element`'s last attribute
// (null when it has none). Callers that add many attributes keep `last`
// themselves, so adding n attributes takes time linear in n.
void _ydom_link_attribute(ydom_node_t *element, ydom_node_t *last, ydom_node_t *attribute);
// Frees `node`, its attributes and its whole subtree; the caller has already
// unlinked it.
void _ydom_free_tree(ydom_node_t *node);
