// What embedding a TrueType/OpenType face shares with embedding the
// standard fonts from their OpenType faces: the subset's name tag and the
// program written.
#pragma once

#include <string>

#include "sfnt_font.h"

// Six capital letters derived from the glyphs kept, so that two different
// subsets of one font get different names and the output stays reproducible.
std::string pdf_sfnt_subset_tag(const pdf_sfnt_font &font);

// The subset of the glyphs in `font.used`, or, with a WARN, the whole face
// when no subset can be made (a kit error when neither can). `whole` says
// which.
std::string pdf_sfnt_program(const pdf_sfnt_font &font, bool &whole);
