// The page's files (HTML, CSS, JavaScript) as compiled into the program from
// app/serve/assets/, found by name.
#pragma once

#include <cstddef>
#include <string_view>

struct tq_page_asset {
  const char *name;
  const unsigned char *bytes;
  size_t size;
};

// The asset named `name`, or null.
const tq_page_asset *tq_find_page_asset(std::string_view name);
// The media type of an asset by the ending of its name.
const char *tq_asset_media_type(std::string_view name);
