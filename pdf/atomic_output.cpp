// Temporary-file-and-rename output.
#include "atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// mkstemp creates the file 0600; give it the mode a plain fopen would.
void apply_default_mode(int fd) {
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
}

}  // namespace

bool pdf_atomic_open(pdf_atomic_output &out, const std::string &target) {
  if (target.empty()) return false;
  std::string pattern = target + ".tmp-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  apply_default_mode(fd);
  out.file = fdopen(fd, "wb");
  if (out.file == nullptr) {
    close(fd);
    unlink(pattern.c_str());
    return false;
  }
  out.target = target;
  out.temp_path = pattern;
  return true;
}

bool pdf_atomic_commit(pdf_atomic_output &out) {
  if (out.file == nullptr) return false;
  // No fsync: the rename already makes a crashed or failed run invisible, and
  // syncing would cost more than writing the whole document.
  bool written = std::fflush(out.file) == 0;
  written = (std::fclose(out.file) == 0) && written;
  out.file = nullptr;
  if (written && std::rename(out.temp_path.c_str(), out.target.c_str()) == 0) {
    out.temp_path.clear();
    return true;
  }
  unlink(out.temp_path.c_str());
  out.temp_path.clear();
  return false;
}

void pdf_atomic_discard(pdf_atomic_output &out) {
  if (out.file != nullptr) std::fclose(out.file);
  out.file = nullptr;
  if (!out.temp_path.empty()) unlink(out.temp_path.c_str());
  out.temp_path.clear();
}
