// A file of the XML tests in the temporary directory, removed with it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Puts the given content in a uniquely named file that tests reopen through path() and can rewrite
// while the object lives.
class temp_file {
 public:
  explicit temp_file(const std::string &content) {
    char pattern[] = "/tmp/ydom_test_XXXXXX";
    int fd = mkstemp(pattern);
    path_ = pattern;
    // The descriptor is not kept, because write() opens the file again by name.
    if (fd >= 0) close(fd);
    write(content);
  }
  ~temp_file() { unlink(path_.c_str()); }
  temp_file(const temp_file &) = delete;
  temp_file &operator=(const temp_file &) = delete;
  // Mode "w" truncates, so a call replaces the earlier content; a failed open records a test
  // failure and returns before fwrite.
  void write(const std::string &content) const {
    FILE *file = fopen(path_.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fwrite(content.data(), 1, content.size(), file);
    fclose(file);
  }
  const char *path() const { return path_.c_str(); }

 private:
  std::string path_;
};
