// What the data readers share: the byte order mark, UTF-8 checks, and the
// warnings about a row that name the file and its line.
#pragma once

#include <string_view>

#include "model/model.h"

// `bytes` without a leading UTF-8 byte order mark.
std::string_view tq_data_skip_bom(std::string_view bytes);
// The length of the well-formed UTF-8 sequence at `at` of `text`, 0 when
// none starts there.
size_t tq_data_utf8_sequence(std::string_view text, size_t at);
// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool tq_data_is_utf8(std::string_view text);
