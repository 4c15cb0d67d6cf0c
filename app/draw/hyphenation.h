// Where long words may break: the hyphenation points of a known language,
// from the system's hyphen dictionaries (libhyphen), and the soft hyphens a
// deck writes itself. Both become soft hyphens (U+00AD) in the text, which
// the PDF layer's line breaker takes as break points that print a hyphen
// only when used.
#pragma once

#include <string>
#include <vector>

// Replaces every "&shy;" of `text` (as written in a deck, where the XML
// reader leaves it) by a soft hyphen.
void tq_mark_soft_hyphens(std::string *text);

// Marks the hyphenation points of the words of `text` in the language
// `lang` ("de", "en-US", "en_US") with soft hyphens. False, with the text
// unchanged, when no dictionary of that language is installed or `lang` is
// no language tag (letters, "-" and "_" only).
bool tq_hyphenate(std::string *text, const char *lang);

// The same for a text written in pieces (the runs of marked-up text), which
// are read as one text, so that a word running across pieces ("<b>Un</b>ter")
// is hyphenated whole. A null piece (an icon) separates words. A hyphenation
// point at the seam of two pieces goes to the start of the second.
bool tq_hyphenate_pieces(const std::vector<std::string *> &pieces, const char *lang);
