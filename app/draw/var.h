// The `var` element: sets an expression variable from the element's content.
#pragma once

#include <string>

#include "model/model.h"

// The content of a `var` element: its text children in order, a `br` child
// read as one line feed and a `p` child as two; other children left out.
std::string tq_var_content(const ydom_node_t *element);
