// Where an element stands in the deck, as messages name it between
// brackets: "line 22" in the main file, "templates.xml:22" in an included
// one, named as the deck wrote it.
#pragma once

#include <string>

#include "ydom.h"

struct tq_location {
  int source = 0;  // ydom_source_named of an included file; 0 for the main file
  int line = 0;
  bool operator==(const tq_location &) const = default;
};

// The place `node` was read from; line 0 for none.
tq_location tq_location_of(const ydom_node_t *node);

// The place as messages write it, without the brackets.
std::string tq_location_text(tq_location place);
std::string tq_location_text(const ydom_node_t *node);
