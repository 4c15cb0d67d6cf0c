// A `cards` element's URL: refused unless http or https, fetched (a shared
// sheet's link as its CSV export), kept in the cache when good, and read
// back from the cache, with a warning giving its age, when the network
// fails or the run is offline.
#include <cstdio>

#include "data_messages.h"
#include "url.h"

#define YLOG_MODULE_NAME "data"

namespace {

// "40 seconds", "3 minutes", "5 hours", "2 days".
std::string age_text(int64_t seconds) {
  struct unit {
    int64_t seconds;
    const char *name;
  };
  constexpr unit kUnits[] = {{86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}};
  for (const unit &u : kUnits) {
    if (seconds >= u.seconds || u.seconds == 1) {
      int64_t count = seconds / u.seconds;
      return std::to_string(count) + " " + u.name + (count == 1 ? "" : "s");
    }
  }
  return "";
}

uint64_t url_reads = 0;

}  // namespace

uint64_t tq_data_url_reads() {
  return url_reads;
}

bool tq_data_download(const tq_data_source &source, std::string *bytes, tq_data_format *format) {
  const char *given = source.path.c_str();
  if (!tq_data_url_scheme_accepted(source.path)) {
    YLOG_SAY(kOpReadDeckData, kMsgUrlSchemeRefused, given, tq_location_text(source.place).c_str());
    return false;
  }
  ++url_reads;
  std::string url = tq_data_sheet_export_url(source.path);
  std::string content_type, reason = "offline, and no copy in the cache";
  bool offline = tq_data_current_settings().offline, fetched_now = false;
  if (!offline) {
    tq_fetch_limits limits;
    limits.max_size = source.max_size;
    tq_fetch_result fetched = tq_data_fetch(url, limits);
    if ((fetched_now = fetched.ok)) {
      *bytes = std::move(fetched.bytes);
      content_type = fetched.content_type;
      tq_data_cache_store(url, *bytes, content_type);
    }
    reason = fetched.reason;
  }
  if (!fetched_now) {
    int64_t age;
    if (!tq_data_cache_load(url, bytes, &content_type, &age)) {
      YLOG_SAY(kOpReadDeckData, kMsgUrlUnavailable, given, reason.c_str(),
               tq_location_text(source.place).c_str());
      return false;
    }
    if (offline)
      YLOG_SAY(kOpReadDeckData, kMsgUrlOfflineCopy, given, age_text(age).c_str(),
               tq_location_text(source.place).c_str());
    else
      YLOG_SAY(kOpReadDeckData, kMsgUrlCachedCopy, given, reason.c_str(), age_text(age).c_str(),
               tq_location_text(source.place).c_str());
  }
  if (*format == TQ_DATA_UNKNOWN) *format = tq_data_format_of_download(url, content_type);
  if (*format == TQ_DATA_UNKNOWN) {
    YLOG_SAY(kOpReadDeckData, kMsgUnknownDownloadFormat, given, tq_location_text(source.place).c_str());
    return false;
  }
  return true;
}
