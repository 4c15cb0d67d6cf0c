// Single-byte text encodings of the PDF layer and the rule that turns the
// text given to the layer into bytes of one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The encodings a font can use. Standard text fonts use WinAnsi, declared
// Type 1 fonts ISO-8859-15 (written as WinAnsi plus Differences), and
// symbolic fonts (Symbol, ZapfDingbats, AFM files with a font-specific
// encoding) keep the codes built into the font.
enum class pdf_encoding { winansi, iso8859_15, builtin };

// Glyph name of `code` in `encoding`, or nullptr when the code has no glyph
// there (always nullptr for the built-in encoding: only the font knows it).
const char *pdf_encoding_glyph_name(pdf_encoding encoding, unsigned char code);

// Unicode code point of `code` in `encoding`, or 0 when the code is unused.
// The built-in encoding maps nothing.
char32_t pdf_encoding_unicode(pdf_encoding encoding, unsigned char code);

// Body of a /Differences array, e.g. "[128 /.notdef 164 /Euro ...]", that
// turns `base` (as a PDF base encoding) into `target`. Codes that have a
// glyph in `base` but none in `target` are set to /.notdef so that the font
// shows exactly the glyphs whose widths were computed for `target`.
std::string pdf_encoding_differences(pdf_encoding target, pdf_encoding base);

// Text bytes as the layer receives them, turned into bytes of `encoding`:
// text that is valid UTF-8 is decoded and each character mapped to its code
// ('?' when the encoding lacks it); any other byte sequence is already
// single-byte text and is returned unchanged. Text for the built-in encoding
// is always returned unchanged.
std::string pdf_encode_text(std::string_view text, pdf_encoding encoding);

// The whole text decoded as strict UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); nullopt when any byte breaks the rules.
std::optional<std::u32string> pdf_decode_utf8(std::string_view text);
