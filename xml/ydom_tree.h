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
// Appends `attribute` at the end of `element`'s attribute list.
void _ydom_append_attribute(ydom_node_t *element, ydom_node_t *attribute);
// Frees `node`, its attributes and its whole subtree; the caller has already
// unlinked it.
void _ydom_free_tree(ydom_node_t *node);
