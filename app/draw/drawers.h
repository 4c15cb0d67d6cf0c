// The drawers of the elements of a card, each defined by the file of its
// element kind and named by its row in the element registry (elements.cpp).
#pragma once

#include "elements.h"
#include "model/model.h"
#include "ystatus.h"

tq_drawer_signature tq_put_text, tq_put_text_area, tq_put_image, tq_put_line, tq_put_bezier, tq_put_polygon,
    tq_put_circle, tq_put_ellipse, tq_put_box, tq_put_grid, tq_put_hexagon;
// These two only change the run's state and take the element alone.
ystatus tq_put_var(tq_main *main, ydom_node_t *element);
// A text-define drawn again for each card of a `cards` element (`per_card`)
// records its text afresh for each card, replacing the previous card's.
ystatus tq_put_text_define(tq_main *main, ydom_node_t *element, bool per_card = false);
