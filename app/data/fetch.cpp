// Downloads with libcurl: http and https only, on every redirect too, with
// the connection and total timeouts and a size limit that stops the transfer
// as soon as it is passed.
#include <curl/curl.h>

#include "url.h"

namespace {

// libcurl's global state, set up at the first download and released at exit.
class curl_library {
 public:
  curl_library() : ok_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
  ~curl_library() {
    if (ok_) curl_global_cleanup();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

struct transfer {
  std::string *bytes;
  uint64_t max_size;
  bool too_large = false;
};

size_t keep_bytes(char *data, size_t size, size_t count, void *user) {
  auto *into = static_cast<transfer *>(user);
  size_t length = size * count;
  if (into->bytes->size() + length > into->max_size) {
    into->too_large = true;
    return 0;  // ends the transfer
  }
  into->bytes->append(data, length);
  return length;
}

constexpr long kMaxRedirects = 5;

}  // namespace

tq_fetch_result tq_data_fetch(const std::string &url, const tq_fetch_limits &limits) {
  static curl_library library;
  tq_fetch_result result;
  CURL *curl = library.ok() ? curl_easy_init() : nullptr;
  if (!curl) {
    result.reason = "no network library";
    return result;
  }
  transfer into{&result.bytes, limits.max_size};
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connect_seconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.total_seconds);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_size));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "tavroquenel");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever the library can decode
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep_bytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &into);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode code = curl_easy_perform(curl);
  result.too_large = into.too_large || code == CURLE_FILESIZE_EXCEEDED;
  if (code == CURLE_OK) {
    char *type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) result.content_type = type;
    result.ok = true;
  } else if (result.too_large) {
    result.reason = "larger than " + std::to_string(limits.max_size) + " bytes (--max-data-size)";
  } else {
    result.reason = error[0] ? error : curl_easy_strerror(code);
  }
  curl_easy_cleanup(curl);
  if (!result.ok) result.bytes.clear();
  return result;
}
