// Data from URLs: which texts are URLs, the schemes accepted, the share
// link of a shared sheet turned into its CSV export, the format a download
// has, the download itself with libcurl and the cache of the last good one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data.h"

// True for the schemes read: http and https, in any case.
bool tq_data_url_scheme_accepted(std::string_view url);
// A shared sheet's link (".../spreadsheets/d/ID/edit#gid=N", or any page of
// it) as the URL of its CSV export; any other URL as it is.
std::string tq_data_sheet_export_url(const std::string &url);
// The format of a download: from its Content-Type, else from the extension
// of the URL's path; TQ_DATA_UNKNOWN when neither tells.
tq_data_format tq_data_format_of_download(const std::string &url, const std::string &content_type);

struct tq_fetch_limits {
  long connect_seconds = 10;
  long total_seconds = 60;
  uint64_t max_size = kDataDefaultMaxSize;
};
struct tq_fetch_result {
  bool ok = false;
  bool too_large = false;
  std::string bytes;
  std::string content_type;
  std::string reason;  // why it failed, for a message
};
// Downloads `url` over http or https only (redirects too, at most five),
// within the limits.
tq_fetch_result tq_data_fetch(const std::string &url, const tq_fetch_limits &limits);

// The cache of downloads: $XDG_CACHE_HOME/tavroquenel, else
// $HOME/.cache/tavroquenel; one file per URL.
std::string tq_data_cache_dir();
// Keeps `bytes` as the last good download of `url`; false when it cannot.
bool tq_data_cache_store(const std::string &url, std::string_view bytes, const std::string &content_type);
// The last good download of `url` and its age in seconds; false when none.
bool tq_data_cache_load(const std::string &url, std::string *bytes, std::string *content_type,
                        int64_t *age_seconds);

// The bytes of the URL of `source`, fetched or else from the cache, and
// their format when `format` is TQ_DATA_UNKNOWN; false after a message
// naming the URL and the element's line when there are none.
bool tq_data_download(const tq_data_source &source, std::string *bytes, tq_data_format *format);
