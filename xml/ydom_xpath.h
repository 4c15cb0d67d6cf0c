// Path language over DOM trees: node sets go through steps (children,
// descendants "//", root "/", parent "..", attributes "@", predicates "[...]",
// unions "|") and an optional final "=" or "!=" comparison.
#pragma once

#include "ydom.h"
#include "yvect.h"

// `nodes` (context nodes) is consumed: returned or freed. Returns the
// resulting node set, possibly empty, or null for no context nodes, an empty
// path, memory exhaustion or an unsupported comparison ("<", ">", "<=",
// ">="). Free the result with yvect_free and no element function; the nodes
// belong to the tree.
yvect_t ydom_get_nodes_from_xpath(yvect_t nodes, const char *path);
