// The warnings about unknown element and attribute names, checked against
// the element registry of the draw room.
#include "typo_check.h"

#include <cstring>
#include <new>

#include "draw/draw.h"
#include "reader_messages.h"

#define YLOG_MODULE_NAME "conf"

namespace {

using findings = std::vector<tq_name_finding>;

// `xmlns` and `xmlns:prefix` declare namespaces, not settings.
bool is_namespace_declaration(const char *name) {
  return strcmp(name, "xmlns") == 0 || strncmp(name, "xmlns:", 6) == 0;
}

void warn(const tq_name_finding &found) {
  const char *element = found.element.c_str(), *attribute = found.attribute.c_str();
  const std::string place = tq_location_text(found.place);
  if (found.attribute.empty() && found.suggestion)
    YLOG_SAY(kOpReadConf, kMsgUnknownElementSuggestion, element, place.c_str(), found.suggestion);
  else if (found.attribute.empty())
    YLOG_SAY(kOpReadConf, kMsgUnknownElement, element, place.c_str());
  else if (found.suggestion)
    YLOG_SAY(kOpReadConf, kMsgUnknownAttributeSuggestion, attribute, element, place.c_str(),
             found.suggestion);
  else
    YLOG_SAY(kOpReadConf, kMsgUnknownAttribute, attribute, element, place.c_str());
}

void check_attributes(const tq_element_kind *kind, const ydom_node_t *element, findings *out) {
  for (const ydom_node_t *attribute = ydom_node_first_attribute(element); attribute;
       attribute = ydom_node_next(attribute)) {
    const char *name = ydom_node_name_ref(attribute);
    if (!name || is_namespace_declaration(name) || tq_kind_has_attribute(kind, name)) continue;
    out->push_back(
        {ydom_node_name_ref(element), name, tq_location_of(element), tq_closest_attribute(kind, name)});
  }
}

// Checks the element children of `element`, of kind `kind`, and below them.
// An unknown element is reported alone: what it holds is not read either.
// Known kinds nest only a few levels deep, so the recursion is shallow
// however deep the document is. The content of a deferred element comes
// from `deferred`.
void check_children(const tq_element_kind *kind, const ydom_node_t *element,
                    const tq_deferred_names *deferred, findings *out) {
  for (const ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child)) {
    const char *name = ydom_node_is_element(child) ? ydom_node_name_ref(child) : nullptr;
    if (!name) continue;
    const tq_element_kind *child_kind = tq_child_kind(kind, name);
    if (!child_kind) {
      out->push_back({name, {}, tq_location_of(child), tq_closest_child_name(kind, name)});
      continue;
    }
    check_attributes(child_kind, child, out);
    const findings *inside = deferred ? deferred->of(child) : nullptr;
    if (inside) out->insert(out->end(), inside->begin(), inside->end());
    check_children(child_kind, child, deferred, out);
  }
}

// The kind of `element` found from the root element down its parents; null
// when one of them is not known, so that nothing in it is checked.
const tq_element_kind *kind_of(const ydom_node_t *element) {
  std::vector<const char *> names;
  for (; ydom_node_is_element(ydom_node_parent(element)); element = ydom_node_parent(element))
    names.push_back(ydom_node_name_ref(element));
  const tq_element_kind *kind = tq_root_kind();
  for (auto name = names.rbegin(); name != names.rend() && kind; ++name)
    kind = *name ? tq_child_kind(kind, *name) : nullptr;
  return kind;
}

}  // namespace

void tq_deferred_names::record(const ydom_node_t *element) {
  const tq_element_kind *kind = kind_of(element);
  if (!kind) return;
  try {
    findings found;
    check_children(kind, element, nullptr, &found);
    if (!found.empty()) findings_[element] = std::move(found);
  } catch (const std::bad_alloc &) {
    YLOG_SAY(kOpRecordDeferredNames, kMsgMemoryError);
  }
}

const std::vector<tq_name_finding> *tq_deferred_names::of(const ydom_node_t *element) const {
  auto found = findings_.find(element);
  return found == findings_.end() ? nullptr : &found->second;
}

void tq_check_names(const ydom_node_t *root, const tq_deferred_names *deferred) {
  if (!root) return;
  findings found;
  try {
    check_children(tq_root_kind(), root, deferred, &found);
  } catch (const std::bad_alloc &) {
    YLOG_SAY(kOpCheckNames, kMsgMemoryError);
  }
  for (const tq_name_finding &finding : found) warn(finding);
}
