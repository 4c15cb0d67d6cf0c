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

}  // namespace

void tq_set_attribute_read_check(tq_attribute_read_check check) {
  installed_check = check;
}

char *tq_node_attribute(const ydom_node_t *element, const char *name) {
  check_read(element, name);
  return ydom_node_value(ydom_node_attribute_named(element, name));
}

tq_attribute_text::tq_attribute_text(const ydom_node_t *element, const char *name) {
  check_read(element, name);
  const ydom_node_t *attribute = ydom_node_attribute_named(element, name);
  const char *raw = ydom_node_value_ref(attribute);
  if (!raw) return;
  if (!strchr(raw, '&')) {
    text_ = raw;
    return;
  }
  decoded_.reset(ydom_node_value(attribute));
  text_ = decoded_.get();
}

bool tq_node_has_attribute(const ydom_node_t *element, const char *name) {
  check_read(element, name);
  return ydom_node_attribute_named(element, name) != nullptr;
}

tq_optional_text tq_node_optional_attribute(const ydom_node_t *element, const char *name) {
  return tq_optional_text_of(tq_attribute_text(element, name).get());
}
