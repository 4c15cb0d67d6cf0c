// Card drawing: the element registry, the walk over a card and its
// templates, the images and masks that drawers and the document load, the
// gradient fills the document's band shares, and the measure of marked-up
// text that the document lends to strwidth().
#pragma once

#include "card.h"
#include "elements.h"
#include "gradient.h"
#include "image_loading.h"
#include "text_markup.h"
