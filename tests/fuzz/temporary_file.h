// A file in /tmp holding given bytes, removed when the object goes: fuzz
// targets hand their input to the PDF layer by path, as a deck does.
#pragma once

#include <unistd.h>

#include <string>

struct temporary_file {
  std::string path;  // empty when the file could not be made
  explicit temporary_file(const std::string &bytes) {
    char name[] = "/tmp/fuzz_input_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return;
    path = name;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) path.clear();
    close(fd);
  }
  ~temporary_file() {
    if (!path.empty()) unlink(path.c_str());
  }
  temporary_file(const temporary_file &) = delete;
  temporary_file &operator=(const temporary_file &) = delete;
};
