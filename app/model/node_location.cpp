// The place of an element in messages.
#include "node_location.h"

tq_location tq_location_of(const ydom_node_t *node) {
  return {ydom_node_source(node), ydom_node_line(node)};
}

std::string tq_location_text(tq_location place) {
  const char *file = ydom_source_name(place.source);
  std::string line = std::to_string(place.line);
  return file ? std::string(file) + ":" + line : "line " + line;
}

std::string tq_location_text(const ydom_node_t *node) {
  return tq_location_text(tq_location_of(node));
}
