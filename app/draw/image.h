// The image element: a declared image named by id, or a file named on the
// element and loaded for this one drawing, fitted into a box on the card.
#pragma once

#include "model/model.h"

// The declared image (from `images`, not `masks`) whose id equals `id`
// exactly, the first in list order; null when there is none.
tq_image *tq_find_image(tq_main *main, const char *id);

// Draws a loaded image (raster or vector) fitted inside the box whose lower
// left corner is (x, y), all in points, and centred in it: for pictures that
// stand in other elements, such as icons in a line of text. False when the
// image is not loaded or the box is empty.
bool tq_draw_image_box(tq_main *main, const tq_image *image, double x, double y, double width, double height);
