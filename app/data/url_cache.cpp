// The cache of downloads: for each URL a file named after a hash of it,
// holding the URL, the Content-Type and the bytes, written beside its final
// name and renamed over it, so that a reader never sees half a download.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "url.h"

namespace {

// FNV-1a, 64 bits, in hexadecimal: a file name for a URL.
std::string hashed_name(const std::string &url) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : url) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  snprintf(name, sizeof name, "%016llx.data", static_cast<unsigned long long>(hash));
  return name;
}

// Makes `dir` and its parents, readable by the user alone when new.
bool make_dirs(const std::string &dir) {
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string tq_data_cache_dir() {
  const char *cache = getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/tavroquenel";
  const char *home = getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/tavroquenel";
  return "";
}

bool tq_data_cache_store(const std::string &url, std::string_view bytes, const std::string &content_type) {
  std::string dir = tq_data_cache_dir();
  if (dir.empty() || !make_dirs(dir)) return false;
  std::string path = dir + "/" + hashed_name(url);
  std::string temporary = path + ".part" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << url << '\n' << content_type << '\n';
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      unlink(temporary.c_str());
      return false;
    }
  }
  if (rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool tq_data_cache_load(const std::string &url, std::string *bytes, std::string *content_type,
                        int64_t *age_seconds) {
  std::string dir = tq_data_cache_dir();
  if (dir.empty()) return false;
  std::string path = dir + "/" + hashed_name(url);
  std::ifstream in(path, std::ios::binary);
  std::string cached_url;
  // A file of another URL with the same hash is no copy of this one.
  if (!in || !std::getline(in, cached_url) || cached_url != url || !std::getline(in, *content_type))
    return false;
  std::ostringstream rest;
  rest << in.rdbuf();
  *bytes = std::move(rest).str();
  struct stat status;
  *age_seconds = stat(path.c_str(), &status) == 0 ? std::max<int64_t>(0, time(nullptr) - status.st_mtime) : 0;
  return true;
}
