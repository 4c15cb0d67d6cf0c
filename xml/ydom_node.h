// The layout of a DOM node, known only to the xml layer. Users of ydom.h see
// an opaque ydom_node_t and read it through the accessors, because the
// records are not all the same size: a field read directly on the wrong kind
// of node would read past its allocation.
#pragma once

#include "ydom.h"

// Texts and attribute values are stored escaped, as read. Names and short
// texts may be shared between nodes. An attribute node is a short record that
// ends after `next`, and texts, CDATA, instructions and comments end after
// `parent` (ydom_node_make allocates each kind its own size): check the kind
// with ydom_has_links or ydom_has_children before reading past those.
struct ydom_node_s {
  int type;                    // ydom_node_kind
  int line;                    // source line when read (0 when made by program)
  int blank_before;            // 1 when a blank stood just before it in the source
  int source;                  // the named source it was read from (ydom_source_named), 0 for none
  char *name;                  // element or attribute name, instruction target
  char *value;                 // text, comment, CDATA, attribute value, instruction data
  struct ydom_node_s *prev;    // previous sibling (previous attribute)
  struct ydom_node_s *next;    // next sibling (next attribute)
  struct ydom_node_s *parent;  // null for the document node; absent from attributes
  struct ydom_node_s *first_attribute;
  struct ydom_node_s *first_child;
  struct ydom_node_s *last_child;
};

// Whether `node` has the `parent` field: every kind but the attribute, whose
// short record ends after `next`.
inline bool ydom_has_links(const ydom_node_t *node) {
  return node->type != YDOM_ATTRIBUTE;
}

// Whether `node` has the attribute and child fields after `parent`: only
// elements and the document. Texts, comments, CDATA and instructions hold
// none, so their records end after `parent`.
inline bool ydom_has_children(const ydom_node_t *node) {
  return node->type == YDOM_ELEMENT || node->type == YDOM_DOCUMENT;
}
