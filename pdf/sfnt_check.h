// Checks of a TrueType/OpenType face against what embedding it needs.
#pragma once

#include <string>
#include <string_view>

struct hb_face_t;

// Why the face's tables disagree (maxp, head, hhea, hmtx, loca and glyf, and
// the glyph count FreeType read from the outlines), or empty when they agree.
// The text reads "a corrupt font (...)".
std::string pdf_sfnt_inconsistency(hb_face_t *face, bool cff, unsigned freetype_glyphs);

// Whether a font program to embed holds the tables PDF readers need to draw
// its glyphs: a CFF table for CFF outlines; for TrueType outlines an sfnt
// file with head, hhea, hmtx, maxp, loca and glyf (the glyphs are reached by
// id, so cmap is not needed).
bool pdf_sfnt_program_complete(std::string_view program, bool cff);
