// Reading attributes of an element, in place or as a copy, with the
// debug-build check of the names read.
#include "attribute_reading.h"

#include <cstring>

namespace {

tq_attribute_read_check installed_check = nullptr;

// Runs the installed check; compiled out of builds without assertions.
void check_read([[maybe_unused]] const ydom_node_t *element, [[maybe_unused]] const char *name) {
#ifndef NDEBUG
  if (installed_check) installed_check(element, name);
#endif
}

// The first attribute of `element` named `name`, or null. Drawers ask for
// many names, most of them missing, so the first letters are compared before
// the call that compares whole names.
const ydom_node_t *find_attribute(const ydom_node_t *element, const char *name) {
  if (!name) return nullptr;
  for (const ydom_node_t *attribute = ydom_node_first_attribute(element); attribute;
       attribute = attribute->next)
    if (attribute->name && attribute->name[0] == name[0] && strcmp(attribute->name, name) == 0)
      return attribute;
  return nullptr;
}

}  // namespace

void tq_set_attribute_read_check(tq_attribute_read_check check) {
  installed_check = check;
}

char *tq_node_attribute(const ydom_node_t *element, const char *name) {
  check_read(element, name);
  return ydom_node_value(find_attribute(element, name));
}

tq_attribute_text::tq_attribute_text(const ydom_node_t *element, const char *name) {
  check_read(element, name);
  const ydom_node_t *attribute = find_attribute(element, name);
  if (!attribute || !attribute->value) return;
  if (!strchr(attribute->value, '&')) {
    text_ = attribute->value;
    return;
  }
  decoded_.reset(ydom_node_value(attribute));
  text_ = decoded_.get();
}

bool tq_node_has_attribute(const ydom_node_t *element, const char *name) {
  check_read(element, name);
  return find_attribute(element, name) != nullptr;
}
