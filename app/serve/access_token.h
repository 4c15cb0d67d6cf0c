// The secret of one preview: 128 random bits written as 32 hexadecimal
// digits, which every URL of the preview carries, and the check of a token
// that comes with a request.
#pragma once

#include <string>
#include <string_view>

// A new token from the system's random source; empty when the source cannot
// be read (the preview is then not served).
std::string tq_new_access_token();

// True when `given` is `token`. The time taken does not depend on how many
// leading characters match, so the token cannot be guessed one character at
// a time by timing refusals.
bool tq_token_matches(std::string_view token, std::string_view given);
