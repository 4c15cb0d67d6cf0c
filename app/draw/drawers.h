// The element drawers of a card and the table that chooses one by element
// name. Card processing looks an element's name up in this table; a name
// without an entry is passed over like any unknown name.
#pragma once

#include <cstddef>

#include "model/model.h"

// Every drawer takes the run, the deck being drawn, the card or template node
// that holds the element, the element itself and the card's lower-left corner
// in points. Its result is not examined by the walk.
typedef int tq_drawer_signature(tq_main *main, tq_deck *deck, ydom_node_t *card, ydom_node_t *element,
                                tq_measure x, tq_measure y);
typedef tq_drawer_signature *tq_drawer_fn;

struct tq_drawer {
  const char *name;  // element name, matched without regard to case
  tq_drawer_fn draw;
};

struct tq_drawer_table {
  const tq_drawer *entries;
  size_t count;
};

// The table used when cards are drawn into the document.
const tq_drawer_table *tq_default_drawers(void);

// The drawer for `name` in `table`, or null when the name has none.
tq_drawer_fn tq_find_drawer(const tq_drawer_table *table, const char *name);

// Drawers, each defined by the file of its element kind. Add an element kind
// by defining its drawer and listing it in drawer_table.cpp.
tq_drawer_signature tq_put_text, tq_put_text_area, tq_put_image, tq_put_line, tq_put_bezier, tq_put_polygon,
    tq_put_circle, tq_put_box, tq_put_grid, tq_put_hexagon;
// These two only change the run's state and take the element alone.
int tq_put_var(tq_main *main, ydom_node_t *element);
int tq_put_text_define(tq_main *main, ydom_node_t *element);
