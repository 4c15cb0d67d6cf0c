// The single-byte encodings a deck may declare, and their conversion to
// UTF-8, so that every text of the tree is UTF-8 whatever the file's
// encoding.
#pragma once

enum yxml_encoding { YXML_UTF8, YXML_LATIN1, YXML_LATIN9, YXML_WINDOWS_1252 };

// The encoding named in an XML declaration (case-insensitive: ISO-8859-1,
// Latin1, ISO-8859-15, Latin-9, windows-1252, cp1252, ...); YXML_UTF8 for
// UTF-8, an unknown name or none.
yxml_encoding yxml_encoding_of(const char *name);

// The Unicode code of one byte in a single-byte encoding (for YXML_UTF8,
// the byte itself). The five bytes windows-1252 leaves undefined keep their
// value, as the C1 controls of the same number.
char16_t yxml_character_of(unsigned char byte, yxml_encoding encoding);

// `text` converted from `encoding` to UTF-8, as a new string; `text` is
// released. With YXML_UTF8, or a null text, `text` itself is returned. Null
// when memory runs out.
char *yxml_to_utf8(char *text, yxml_encoding encoding);
