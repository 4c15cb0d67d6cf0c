// Small queries the deck reader makes on element nodes.
#pragma once

#include "ydom.h"

// The first node that `path` selects from `from`, or null.
ydom_node_t *tq_conf_first(ydom_node_t *from, const char *path);

// True when `element` is an element named exactly `name`: the reader
// compares element names with their case.
bool tq_conf_is_named(const ydom_node_t *element, const char *name);

// True when the attribute `name` of `element` equals `expected` in any case.
bool tq_conf_attribute_is(ydom_node_t *element, const char *name, const char *expected);
