// Small queries the reader makes on element nodes: the first node a path
// selects, names and attribute texts compared, lengths and colours evaluated.
#include "conf_query.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "expr/expr.h"
#include "model/model.h"
#include "reader_messages.h"
#include "yvect.h"

#define YLOG_MODULE_NAME "conf"

namespace {

// Evaluates an attribute; false when it is absent. A value not of `kind`, or
// one `accept` refuses, is warned about like a bad element attribute.
template <typename Accept>
bool eval_attribute(tq_main *main, ydom_node_t *element, const char *name, int32_t kind, Accept accept) {
  char *text = tq_node_attribute(element, name);
  if (!text) return false;
  tq_expr_value value;
  bool ok = tq_eval_attribute(main, text, &value, main->default_unit) == TQ_OK && value.kind == kind &&
            accept(value);
  if (!ok) YLOG_SAY(kOpReadConf, kMsgExpressionError, name, tq_location_text(element).c_str());
  free(text);
  return ok;
}

// The nodes of a path result of the DOM, which is released.
std::vector<ydom_node_t *> nodes_of(yvect_t found) {
  std::vector<ydom_node_t *> nodes;
  for (uint32_t i = 0; i < yvect_count(found); ++i) nodes.push_back(static_cast<ydom_node_t *>(found[i]));
  yvect_free(&found, nullptr, nullptr);
  return nodes;
}

}  // namespace

std::vector<ydom_node_t *> tq_conf_select(ydom_node_t *from, const char *path) {
  return nodes_of(ydom_node_xpath(from, path));
}

std::vector<ydom_node_t *> tq_conf_select_in(ydom_t *doc, const char *path) {
  return nodes_of(ydom_xpath(doc, path));
}

ydom_node_t *tq_conf_first(ydom_node_t *from, const char *path) {
  std::vector<ydom_node_t *> found = tq_conf_select(from, path);
  return found.empty() ? nullptr : found.front();
}

bool tq_conf_is_named(const ydom_node_t *element, const char *name) {
  const char *own = ydom_node_is_element(element) ? ydom_node_name_ref(element) : nullptr;
  return own && strcmp(own, name) == 0;
}

bool tq_conf_attribute_is(ydom_node_t *element, const char *name, const char *expected) {
  char *value = tq_node_attribute(element, name);
  bool same = value && strcasecmp(value, expected) == 0;
  free(value);
  return same;
}

bool tq_conf_length(tq_main *main, ydom_node_t *element, const char *name, bool non_negative,
                    tq_measure *out) {
  return eval_attribute(main, element, name, TQ_EXPR_MEASURE, [&](const tq_expr_value &value) {
    if (!std::isfinite(value.measure.value) || (non_negative && value.measure.value < 0)) return false;
    *out = value.measure;
    return true;
  });
}

bool tq_conf_color(tq_main *main, ydom_node_t *element, const char *name, double rgb[3]) {
  return eval_attribute(main, element, name, TQ_EXPR_COLOR, [&](const tq_expr_value &value) {
    rgb[0] = value.color.red, rgb[1] = value.color.green, rgb[2] = value.color.blue;
    return true;
  });
}
