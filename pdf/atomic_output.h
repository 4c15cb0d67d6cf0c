// Output written to a temporary file beside the target and renamed over it
// only when complete and on disk, so a failed or interrupted run leaves no
// partial file and an older file at that path untouched.
//
// The target is the file a symbolic link leads to, not the link; a path that
// is a device or a FIFO cannot be renamed over and is written straight into.
// An existing file keeps its mode; a new one gets 0666 minus the umask.
#pragma once

#include <qpdf/Pipeline.hh>
#include <string>

struct pdf_atomic_output {
  std::string path;       // as the caller gave it, for messages
  std::string temp_name;  // the temporary file in the target's directory; empty when writing straight
  std::string file_name;  // the target's name in that directory
  std::string directory;  // that directory; empty when writing straight
  int dir_fd = -1;        // the target's directory
  int fd = -1;            // what is being written
  int cleanup_slot = -1;  // see pdf_temp_cleanup_register
  std::string buffer;     // written bytes not yet handed to the system
  std::string error;      // the system's reason for the last failure

  pdf_atomic_output() = default;
  pdf_atomic_output(pdf_atomic_output &&other) noexcept;
  pdf_atomic_output &operator=(pdf_atomic_output &&other) noexcept;
  ~pdf_atomic_output();
};

// Opens the output for `path`; false with the reason in `error` when it
// cannot be created (no directory, no permission, a directory in its place,
// a symbolic link loop).
bool pdf_atomic_open(pdf_atomic_output &out, const std::string &path);

bool pdf_atomic_is_open(const pdf_atomic_output &out);

// Appends bytes; false with `error` set when the system refused them.
bool pdf_atomic_write(pdf_atomic_output &out, const char *data, std::size_t size);

// Writes what is buffered, syncs and closes the file, renames it over the
// target and syncs the directory. False with `error` set on any failure; the
// temporary file is then removed and an older target left as it was.
bool pdf_atomic_commit(pdf_atomic_output &out);

// Closes and removes the temporary file, if any.
void pdf_atomic_discard(pdf_atomic_output &out);

// QPDF's writer pipeline onto an open output: a refused write is thrown as
// std::runtime_error carrying the system's reason.
class pdf_atomic_pipeline : public Pipeline {
 public:
  explicit pdf_atomic_pipeline(pdf_atomic_output &out);
  void write(unsigned char const *data, size_t len) override;
  void finish() override;

 private:
  pdf_atomic_output &out_;
};
