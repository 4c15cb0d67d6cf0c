// "-o -": the PDF is completed in a private temporary directory and only
// then copied to standard output, so a failed run writes nothing there.
#include "stdout_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli_messages.h"

#define YLOG_MODULE_NAME "main"

tq_stdout_output::~tq_stdout_output() {
  if (dir_.empty()) return;
  unlink(path_.c_str());
  rmdir(dir_.c_str());
}

bool tq_stdout_output::open() {
  const char *tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavroquenel-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    YLOG_SAY(kOpMain, kMsgNoStdoutDirectory, strerror(errno));
    return false;
  }
  dir_ = pattern;
  path_ = dir_ + "/stdout.pdf";
  return true;
}

bool tq_stdout_output::copy_to_stdout() const {
  // A reader that went away is a write error with its reason ("Broken
  // pipe"), not a death without a word.
  struct sigaction ignore = {}, before;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  FILE *in = fopen(path_.c_str(), "rb");
  int error = in ? 0 : errno;
  char buffer[65536];
  size_t n;
  while (!error && (n = fread(buffer, 1, sizeof buffer, in)) > 0) {
    errno = 0;
    if (fwrite(buffer, 1, n, stdout) != n) error = errno ? errno : EIO;
  }
  if (in) {
    if (!error && ferror(in)) error = EIO;
    fclose(in);
  }
  errno = 0;
  if (fflush(stdout) != 0 && !error) error = errno ? errno : EIO;
  sigaction(SIGPIPE, &before, nullptr);
  if (error) YLOG_SAY(kOpMain, kMsgStdoutWriteFailed, strerror(error));
  return error == 0;
}
