// Card drawing: the element registry, the walk over a card and its
// templates, and the images and masks that drawers and the document load.
#pragma once

#include "card.h"
#include "elements.h"
#include "image_loading.h"
