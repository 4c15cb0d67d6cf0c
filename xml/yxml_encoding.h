// The single-byte encodings a deck may declare, and their conversion to
// UTF-8, so that every text of the tree is UTF-8 whatever the file's
// encoding.
#pragma once

#include <cstddef>

enum yxml_encoding { YXML_UTF8, YXML_LATIN1, YXML_LATIN9, YXML_WINDOWS_1252 };

// The encoding named in an XML declaration (case-insensitive: ISO-8859-1,
// Latin1, ISO-8859-15, Latin-9, windows-1252, cp1252, ...); YXML_UTF8 for
// UTF-8, an unknown name or none.
yxml_encoding yxml_encoding_of(const char *name);

// The Unicode code of one byte in a single-byte encoding (for YXML_UTF8,
// the byte itself). The five bytes windows-1252 leaves undefined keep their
// value, as the C1 controls of the same number.
char16_t yxml_character_of(unsigned char byte, yxml_encoding encoding);

// Whether the `size` bytes at `text` are UTF-8: no stray or missing
// continuation byte, no overlong form, surrogate or code past U+10FFFF.
bool yxml_is_utf8(const char *text, size_t size);

// A text of a deck that declares no encoding: UTF-8 as it stands, else taken
// as windows-1252, the single-byte encoding such decks were written in, and
// converted whole, so that the references decoded later join UTF-8 text.
// `text` is released when converted; null when memory runs out.
char *yxml_undeclared_to_utf8(char *text);

// `text` converted from `encoding` to UTF-8, as a new string; `text` is
// released. With YXML_UTF8, or a null text, `text` itself is returned. Null
// when memory runs out.
char *yxml_to_utf8(char *text, yxml_encoding encoding);
