// The table of print services' card templates.
#include "card_presets.h"

#include <strings.h>

namespace {

constexpr tq_measure inches(double value) {
  return tq_measure{TQ_INCH, value};
}

// The Game Crafter, DriveThruCards and MakePlayingCards publish their
// templates as images at 300 dpi: the size in pixels less the bleed gives
// the trim size. MakePlayingCards' bleed is 36 px (0.12 in), the others'
// 1/8 in.
constexpr tq_card_preset kPresets[] = {
    {"tgc-poker", inches(2.5), inches(3.5), inches(0.125), 825, 1125,
     "The Game Crafter, poker deck template"},
    {"tgc-bridge", inches(2.25), inches(3.5), inches(0.125), 750, 1125,
     "The Game Crafter, bridge deck template"},
    {"tgc-tarot", inches(2.75), inches(4.75), inches(0.125), 900, 1500,
     "The Game Crafter, tarot deck template"},
    {"tgc-mini", inches(1.75), inches(2.5), inches(0.125), 600, 825, "The Game Crafter, mini deck template"},
    {"tgc-square", inches(3.5), inches(3.5), inches(0.125), 1125, 1125,
     "The Game Crafter, square deck template"},
    {"tgc-jumbo", inches(3.5), inches(5.5), inches(0.125), 1125, 1725,
     "The Game Crafter, jumbo deck template"},
    {"dtc-poker", inches(2.5), inches(3.5), inches(0.125), 825, 1125, "DriveThruCards, poker card template"},
    {"mpc-poker", inches(2.5), inches(3.5), inches(0.12), 822, 1122,
     "MakePlayingCards, poker size (36 px bleed)"},
};

}  // namespace

std::span<const tq_card_preset> tq_card_presets(void) {
  return kPresets;
}

const tq_card_preset *tq_find_card_preset(const char *name) {
  for (const tq_card_preset &preset : kPresets)
    if (name && strcasecmp(preset.name, name) == 0) return &preset;
  return nullptr;
}
