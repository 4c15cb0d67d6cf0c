// libFuzzer target: the text of a data cell read as markup, as a text with
// markup="yes" reads it: the short forms expanded, then the tags checked
// and, when sound, read into styled runs (spans evaluate their attributes,
// icons are looked up in an empty table). Every input must end in runs or
// in the reason it is refused, without a crash, a hang or a leak. Built and
// run by scripts/fuzz.sh (target "cell_markup").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "draw/elements.h"
#include "draw/text_markup.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "ylog.h"

namespace {

void ignore_line(const char *) {}

tq_main *model() {
  static tq_main *main = [] {
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback(ignore_line);
    auto *created = new tq_main();
    created->default_unit = TQ_POINT;
    tq_expr_init(created);
    return created;
  }();
  return main;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  tq_main *main = model();
  const tq_drawing drawing = {main, nullptr, &tq_kind(TQ_KIND_TEXT)};
  std::string cell = tq_expand_short_forms(std::string_view(reinterpret_cast<const char *>(data), size));
  std::vector<tq_markup_run> runs;
  std::string problem = tq_read_cell_markup(drawing, cell, 10, &runs);
  // A refused cell gives a reason and no run; a sound one never an icon
  // (the table is empty).
  if (!problem.empty() && !runs.empty()) __builtin_trap();
  for (const tq_markup_run &run : runs)
    if (run.is_icon) __builtin_trap();
  return 0;
}
