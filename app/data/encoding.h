// Text encodings of data files: the names the `encoding` attribute takes,
// the guess made when it is absent, and the conversion to UTF-8 that every
// text reader works on.
#pragma once

#include <string>
#include <string_view>

enum class tq_data_encoding { kAuto, kUtf8, kWindows1252, kIso8859_1, kIso8859_15, kUtf16 };

// The encoding a name stands for, in any case (utf-8, windows-1252 or cp1252,
// iso-8859-1 or latin1, iso-8859-15 or latin9, utf-16); false for another.
bool tq_data_encoding_named(std::string_view name, tq_data_encoding *encoding);

// The encoding of `bytes` when none was asked for: UTF-16 after its byte
// order mark; UTF-8 when the text is valid UTF-8 or holds at least one valid
// multi-byte sequence (a UTF-8 file with a few broken rows); windows-1252
// when it holds neither and every byte is a windows-1252 character; else
// UTF-8, whose broken rows the readers then report.
tq_data_encoding tq_data_guess_encoding(std::string_view bytes);

// `bytes` in `encoding` as UTF-8. UTF-8 is returned as it is; UTF-16 starts
// with a byte order mark or is little-endian, and an unpaired surrogate or
// a last odd byte becomes U+FFFD.
std::string tq_data_to_utf8(std::string_view bytes, tq_data_encoding encoding);
