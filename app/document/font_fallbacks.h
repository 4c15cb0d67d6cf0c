// The fonts tried for the characters a text's font lacks: the deck-wide
// `fallback` list of `fonts`, and each font's own `fallback` list.
#pragma once

struct tq_main;

// Hands both kinds of list to the PDF layer, once every declared font is
// loaded. A font's own list comes first for texts in that font; in a bold,
// italic or bold-italic face of its family, each fallback font gives its
// own matching face when its family has one, else its regular face.
void tq_set_fallback_fonts(tq_main *main);
