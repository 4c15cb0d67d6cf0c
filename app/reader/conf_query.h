// Small queries the deck reader makes on element nodes.
#pragma once

#include "ydom.h"

// The first node that `path` selects from `from`, or null.
ydom_node_t *tq_conf_first(ydom_node_t *from, const char *path);

// True for "yes" or "true" in any case; false for null.
bool tq_conf_is_yes(const char *text);

// True when the attribute `name` of `element` equals `expected` in any case.
bool tq_conf_attribute_is(ydom_node_t *element, const char *name, const char *expected);
