// Removal of unfinished temporary files when the process is ended by a
// signal (Ctrl-C, SIGTERM, SIGHUP, or SIGXFSZ from a file size limit), so an
// interrupted run leaves no half-written output behind.
#pragma once

#include <signal.h>

// Registers the file `name` (a short name, see pdf_atomic_open) in the
// directory open as `dir_fd` for removal on those signals; the handlers are
// installed with the first registration and the previous ones put back with
// the last release. Returns a slot number, or -1 when every slot is taken
// (the file is then simply not removed on a signal).
int pdf_temp_cleanup_register(int dir_fd, const char *name);

// Forgets the file of `slot` (nothing for -1).
void pdf_temp_cleanup_release(int slot);

// Holds those signals back for its lifetime, so that none can end the
// process between the creation of a temporary file and its registration (or
// its unlinking): one that comes meanwhile is delivered when the hold ends.
class pdf_temp_cleanup_hold {
 public:
  pdf_temp_cleanup_hold();
  ~pdf_temp_cleanup_hold();
  pdf_temp_cleanup_hold(const pdf_temp_cleanup_hold &) = delete;
  pdf_temp_cleanup_hold &operator=(const pdf_temp_cleanup_hold &) = delete;

 private:
  sigset_t previous_;
};
