// Looking up the page's files among those the build compiled in.
#include "page_assets.h"

// Made by the build from the files of app/serve/assets/.
extern const tq_page_asset kPageAssets[];
extern const size_t kPageAssetCount;

const tq_page_asset *tq_find_page_asset(std::string_view name) {
  for (size_t i = 0; i < kPageAssetCount; ++i)
    if (name == kPageAssets[i].name) return &kPageAssets[i];
  return nullptr;
}

const char *tq_asset_media_type(std::string_view name) {
  auto ends_with = [name](std::string_view ending) {
    return name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending;
  };
  if (ends_with(".html")) return "text/html; charset=utf-8";
  if (ends_with(".css")) return "text/css; charset=utf-8";
  if (ends_with(".js")) return "text/javascript; charset=utf-8";
  return "application/octet-stream";
}
