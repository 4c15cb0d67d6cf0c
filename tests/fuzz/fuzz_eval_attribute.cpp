// libFuzzer target: arbitrary text evaluated as an attribute, with the
// constants of a run loaded. Every input must end in a status, without a
// crash, a leak or a change of the default unit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "expr/attribute.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "ylog.h"
#include "ymalloc.h"

namespace {

void ignore_line(const char *) {}

tq_main *model() {
  static tq_main *main = [] {
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback(ignore_line);
    auto *created = new tq_main();
    created->default_unit = TQ_CENTIMETER;
    tq_expr_init(created);
    tq_expr_set_scalar(created, "CARD_INDEX", 3);
    tq_expr_set_string(created, "LABEL3", "third");
    return created;
  }();
  return main;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  tq_main *main = model();
  std::string text(reinterpret_cast<const char *>(data), size);
  // The first byte, when there is one, chooses the unit and the precision.
  tq_unit unit = size ? data[0] & 3 : TQ_MILLIMETER;
  main->expr.precision = size ? (data[0] >> 2) % 12 - 1 : -1;
  tq_expr_value value;
  tq_eval_attribute(main, text.c_str(), &value, unit);
  if (main->default_unit != TQ_CENTIMETER) abort();
  return 0;
}
