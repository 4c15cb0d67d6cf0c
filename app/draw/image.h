// The image element: a declared image named by id, or a file named on the
// element and loaded for this one drawing, fitted into a box on the card.
#pragma once

#include "model/model.h"

// The declared image (from `images`, not `masks`) whose id equals `id`
// exactly, the first in list order; null when there is none.
tq_image *tq_find_image(tq_main *main, const char *id);
