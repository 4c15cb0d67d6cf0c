// Loading images and masks into the PDF document and closing them.
#pragma once

#include "model/model.h"
#include "ystatus.h"

// Loads every mask, then every image. A failure does not stop the loading of
// the others; the result is TQ_OK, or that of the first failure.
ystatus tq_load_images(tq_main *main);
// Loads one image (is_mask 0) or mask (is_mask 1) and sets its handles.
// TQ_OK when loaded or absent, TQ_NOTHING for an unknown type or a file that
// cannot be opened, TQ_EINVAL for a mask that is not PNG.
ystatus tq_load_image(tq_main *main, tq_image *image, int is_mask);
// The `page` attribute of an image: a page number from 1, or 0 when it is
// absent. A text that is no page number is reported and gives 1.
int32_t tq_read_page_number(const ydom_node_t *element);
// Loads `image` with its colour turned into `rgb` (an SVG or PDF only: every
// colour it sets becomes that one) and gives the handle, or -1 after its
// message. The same file in the same colour is embedded once.
int tq_load_recolored_image(tq_main *main, const tq_image *image, const tq_expr_color &rgb);
// Closes an image and its own mask file, and clears their handles.
void tq_close_image(tq_main *main, tq_image *image);
// Closes every image of `images`; masks stay open until the document ends.
void tq_close_images(tq_main *main);
