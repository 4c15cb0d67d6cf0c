// Reading a whole input file (font metrics, outlines, images) into memory,
// with a message naming the file when it cannot be read.
#include "file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Larger inputs are refused before they are read: no card asset is this big.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;

}  // namespace

bool pdf_read_file(const std::string &path, std::string &bytes, std::string &error) {
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    error = "cannot open '" + path + "': " + std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (bytes.size() + count > kMaxFileSize) {
      error = "'" + path + "' is too large";
      return false;
    }
    bytes.append(buffer, count);
  }
  if (std::ferror(file.get())) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}
