// The warnings about names a deck description uses that the program does not
// know: misspelt elements and attributes, which would otherwise be passed
// over in silence or show up as a misleading message about a missing value.
#pragma once

#include "ydom.h"

// Warns once about every element under `root` (the root element of a file)
// that stands where no element of its name is known, and about every
// attribute its element does not take, with the closest known name when one
// is close. The root's own attributes and namespace declarations are free.
void tq_check_names(const ydom_node_t *root);
