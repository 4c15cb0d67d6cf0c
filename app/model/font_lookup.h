// Font names to PDF font handles: the fonts declared in the deck description,
// and the fourteen standard PDF fonts, loaded the first time they are named.
#pragma once

struct tq_main;

// The handle of the font `name` (the default font when null), or -1 after a
// warning.
int tq_get_font(tq_main *main, const char *name);

// The handle of the font `name`, loading a standard font the first time
// it is named, or -1 without a word: for callers that report an unknown
// name their own way.
int tq_find_font(tq_main *main, const char *name);

// The faces of a font family.
enum tq_font_face : int { TQ_FACE_REGULAR, TQ_FACE_BOLD, TQ_FACE_ITALIC, TQ_FACE_BOLD_ITALIC };

// The name of face `face` of the font `name` (the default font when null):
// a declared font's `bold`, `italic` or `bold-italic` font, a standard
// font's own family member (Helvetica-Bold, Times-Italic, ...). A font
// without that face gives its own name, after a warning once per font and
// face: the text is drawn in the regular face, never a faked one. Null
// when the font itself is unknown (tq_get_font then says so).
const char *tq_font_face_name(tq_main *main, const char *name, tq_font_face face);

// The name of face `face` of the font `name` when the family has one (a
// declared `bold`, `italic` or `bold-italic` font, or a standard family's
// member), else null, without a warning.
const char *tq_family_face_name(tq_main *main, const char *name, tq_font_face face);
