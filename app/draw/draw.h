// Card drawing: the element registry, the walk over a card and its
// templates, the images and masks that drawers and the document load, and
// the measure of marked-up text that the document lends to strwidth().
#pragma once

#include "card.h"
#include "elements.h"
#include "image_loading.h"
#include "text_markup.h"
