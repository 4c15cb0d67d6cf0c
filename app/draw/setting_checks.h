// Values the PDF layer refuses with an error that would end the whole
// document, checked before the call: a typo in one attribute then costs that
// setting only, with a warning, and the element is still drawn.
#pragma once

// The blend modes of the PDF layer, and the alignments of a text: the
// choices of the `blendmode` and `align` attributes.
inline constexpr const char *kTqBlendModes[] = {
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "HardLight", "SoftLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity"};
inline constexpr const char *kTqAlignments[] = {"left", "right", "center", "justify", "fulljustify"};

// One number from 0 to 1, blanks around it allowed (an `opacity`).
bool tq_is_opacity(const char *text);
// A PDF blend mode name ("Multiply", ...), in any case (a `blendmode`).
bool tq_is_blend_mode(const char *text);
// "left", "right", "center", "justify" or "fulljustify", exactly (an `align`).
bool tq_is_align(const char *text);
