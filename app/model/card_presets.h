// Card sizes of print services, by name: the trim size and the bleed of each
// service's published template, so that a deck sized by a preset renders to
// exactly the pixels the service asks for.
#pragma once

#include <span>

#include "measure.h"

struct tq_card_preset {
  const char *name;          // as written in <cardsize preset="...">
  tq_measure width, height;  // the trimmed card
  tq_measure bleed;          // on every side
  int width_px, height_px;   // the service's image size at 300 dpi, bleed included
  const char *source;        // where the figures come from
};

// Every preset, in the order the README lists them.
std::span<const tq_card_preset> tq_card_presets(void);
// The preset named `name` (any case), or null.
const tq_card_preset *tq_find_card_preset(const char *name);
