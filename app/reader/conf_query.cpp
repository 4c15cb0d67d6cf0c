#include "conf_query.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "yvect.h"

ydom_node_t *tq_conf_first(ydom_node_t *from, const char *path) {
  yvect_t found = ydom_node_xpath(from, path);
  ydom_node_t *first = yvect_count(found) ? static_cast<ydom_node_t *>(found[0]) : nullptr;
  yvect_free(&found, nullptr, nullptr);
  return first;
}

bool tq_conf_is_named(const ydom_node_t *element, const char *name) {
  return element && element->type == YDOM_ELEMENT && element->name && strcmp(element->name, name) == 0;
}

bool tq_conf_attribute_is(ydom_node_t *element, const char *name, const char *expected) {
  char *value = ydom_node_get_attribute(element, name);
  bool same = value && strcasecmp(value, expected) == 0;
  free(value);
  return same;
}
