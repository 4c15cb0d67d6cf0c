#include "typo_check.h"

#include <cstring>

#include "model/model.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "conf"

namespace {

constexpr const char *kReadConf = "tq_read_conf";

// `xmlns` and `xmlns:prefix` declare namespaces, not settings.
bool is_namespace_declaration(const char *name) {
  return strcmp(name, "xmlns") == 0 || strncmp(name, "xmlns:", 6) == 0;
}

void warn_unknown_element(const tq_element_kind *parent, const ydom_node_t *element) {
  const char *suggestion = tq_closest_child_name(parent, element->name);
  if (suggestion)
    YLOG_AS(kReadConf, WARN, "Unknown element '%s' [line %d]; did you mean '%s'?", element->name,
            element->line, suggestion);
  else
    YLOG_AS(kReadConf, WARN, "Unknown element '%s' [line %d]", element->name, element->line);
}

void check_attributes(const tq_element_kind *kind, const ydom_node_t *element) {
  for (const ydom_node_t *attribute = ydom_node_first_attribute(element); attribute;
       attribute = attribute->next) {
    const char *name = attribute->name;
    if (!name || is_namespace_declaration(name) || tq_kind_has_attribute(kind, name)) continue;
    const char *suggestion = tq_closest_attribute(kind, name);
    if (suggestion)
      YLOG_AS(kReadConf, WARN, "Unknown attribute '%s' on %s [line %d]; did you mean '%s'?", name,
              element->name, element->line, suggestion);
    else
      YLOG_AS(kReadConf, WARN, "Unknown attribute '%s' on %s [line %d]", name, element->name, element->line);
  }
}

// Checks the element children of `element`, of kind `kind`, and below them.
// An unknown element is reported alone: what it holds is not read either.
// Known kinds nest only a few levels deep, so the recursion is shallow
// however deep the document is.
void check_children(const tq_element_kind *kind, const ydom_node_t *element) {
  for (const ydom_node_t *child = element->first_child; child; child = child->next) {
    if (child->type != YDOM_ELEMENT || !child->name) continue;
    const tq_element_kind *child_kind = tq_child_kind(kind, child->name);
    if (!child_kind) {
      warn_unknown_element(kind, child);
      continue;
    }
    check_attributes(child_kind, child);
    check_children(child_kind, child);
  }
}

}  // namespace

void tq_check_names(const ydom_node_t *root) {
  if (root) check_children(tq_root_kind(), root);
}
