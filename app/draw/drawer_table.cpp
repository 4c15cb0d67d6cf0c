// The element-name table of the card walk. Only drawers that exist are listed;
// names missing here are passed over by the walk.
#include <strings.h>

#include "drawers.h"

namespace {

// `var` only changes variables; the adapter gives it the drawer shape.
int draw_var(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure, tq_measure) {
  return tq_put_var(main, element);
}

// `text-define` only records a text; the adapter gives it the drawer shape.
int draw_text_define(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure, tq_measure) {
  return tq_put_text_define(main, element);
}

constexpr tq_drawer kDrawers[] = {
    {"var", draw_var},
    {"line", tq_put_line},
    {"bezier", tq_put_bezier},
    {"polygon", tq_put_polygon},
    {"circle", tq_put_circle},
    {"box", tq_put_box},
    {"round-box", tq_put_box},
    {"grid", tq_put_grid},
    {"hexagon", tq_put_hexagon},
    {"image", tq_put_image},
    {"text", tq_put_text},
    {"text-define", draw_text_define},
    {"textdef", draw_text_define},
    {"text-area", tq_put_text_area},
    {"textbox", tq_put_text_area},
};

constexpr tq_drawer_table kDefaultTable = {kDrawers, sizeof kDrawers / sizeof kDrawers[0]};

}  // namespace

const tq_drawer_table *tq_default_drawers(void) {
  return &kDefaultTable;
}

tq_drawer_fn tq_find_drawer(const tq_drawer_table *table, const char *name) {
  if (!table || !name) return nullptr;
  for (size_t i = 0; i < table->count; ++i)
    if (strcasecmp(table->entries[i].name, name) == 0) return table->entries[i].draw;
  return nullptr;
}
