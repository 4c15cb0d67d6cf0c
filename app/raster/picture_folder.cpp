// Temporary picture folders, renamed into place when complete.
#include "picture_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "raster_messages.h"

#define YLOG_MODULE_NAME "raster"

namespace {

bool ends_with(const std::string &text, const char *end) {
  size_t n = strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string base_name(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new empty folder beside `path`, named after it with `kind`; empty text
// when it cannot be made.
std::string make_sibling_folder(const std::string &path, const char *kind) {
  std::string name = tq_parent_folder(path) + "/." + base_name(path) + "." + kind + "-XXXXXX";
  return mkdtemp(name.data()) ? name : std::string();
}

// The first entry of folder `path` that is not a picture or a saved object
// of an earlier run; empty when there is none.
std::string first_foreign_entry(const std::string &path) {
  DIR *dir = opendir(path.c_str());
  if (!dir) return std::string();
  std::string foreign;
  while (dirent *entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    bool file = lstat((path + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!file || !(ends_with(name, ".png") || ends_with(name, ".json"))) {
      foreign = name;
      break;
    }
  }
  closedir(dir);
  return foreign;
}

}  // namespace

std::string tq_parent_folder(const std::string &path) {
  std::string whole = without_trailing_slashes(path);
  size_t slash = whole.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : whole.substr(0, slash);
}

void tq_remove_folder(const std::string &path) {
  if (DIR *dir = opendir(path.c_str())) {
    while (dirent *entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((path + "/" + name).c_str());
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

tq_picture_folder::~tq_picture_folder() {
  if (!temp_.empty()) tq_remove_folder(temp_);
}

bool tq_picture_folder::prepare(const std::string &path) {
  path_ = without_trailing_slashes(path);
  struct stat info;
  if (stat(path_.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      YLOG_SAY(kOpWritePictures, kMsgCannotCreateFolder, path_.c_str(), strerror(ENOTDIR));
      return false;
    }
    std::string foreign = first_foreign_entry(path_);
    if (!foreign.empty()) {
      YLOG_SAY(kOpWritePictures, kMsgFolderNotPictures, path_.c_str(), foreign.c_str());
      return false;
    }
  }
  temp_ = make_sibling_folder(path_, "tmp");
  if (!temp_.empty()) {
    chmod(temp_.c_str(), 0755);  // made private by mkdtemp; a folder of pictures is shared like any
    return true;
  }
  YLOG_SAY(kOpWritePictures, kMsgCannotCreateFolder, path_.c_str(), strerror(errno));
  return false;
}

bool tq_picture_folder::commit() {
  std::string earlier;
  if (access(path_.c_str(), F_OK) == 0) {
    // Renamed over an empty folder of its own, the earlier folder stays
    // whole until the new one is in its place.
    earlier = make_sibling_folder(path_, "old");
    if (earlier.empty() || rename(path_.c_str(), earlier.c_str()) != 0) {
      YLOG_SAY(kOpWritePictures, kMsgCannotReplaceFolder, path_.c_str(), strerror(errno));
      if (!earlier.empty()) rmdir(earlier.c_str());
      return false;
    }
  }
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    YLOG_SAY(kOpWritePictures, kMsgCannotReplaceFolder, path_.c_str(), strerror(errno));
    if (!earlier.empty()) rename(earlier.c_str(), path_.c_str());
    return false;
  }
  temp_.clear();
  if (!earlier.empty()) tq_remove_folder(earlier);
  return true;
}
