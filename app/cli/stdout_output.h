// "-o -": the PDF is written into a private temporary directory first and
// copied to standard output only once it is complete, so that a failed run
// writes nothing there.
#pragma once

#include <string>

class tq_stdout_output {
 public:
  tq_stdout_output() = default;
  tq_stdout_output(const tq_stdout_output &) = delete;
  tq_stdout_output &operator=(const tq_stdout_output &) = delete;
  // Removes the temporary file and directory.
  ~tq_stdout_output();

  // Makes the directory; false, after logging, when it cannot be made.
  bool open();
  // Where the PDF is to be written.
  const char *path() const { return path_.c_str(); }
  // Copies the finished PDF to standard output; false, after logging, when
  // it cannot be read or written.
  bool copy_to_stdout() const;

 private:
  std::string dir_;
  std::string path_;
};
