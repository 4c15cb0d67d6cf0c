// "-o -": the PDF is completed in a private temporary directory and only
// then copied to standard output, so a failed run writes nothing there.
#include "stdout_output.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
    YLOG_SAY(kOpMain, kMsgNoStdoutDirectory);
    return false;
  }
  dir_ = pattern;
  path_ = dir_ + "/stdout.pdf";
  return true;
}

bool tq_stdout_output::copy_to_stdout() const {
  FILE *in = fopen(path_.c_str(), "rb");
  bool ok = in != nullptr;
  char buffer[65536];
  size_t n;
  while (ok && (n = fread(buffer, 1, sizeof buffer, in)) > 0) ok = fwrite(buffer, 1, n, stdout) == n;
  if (in) {
    ok = ok && !ferror(in);
    fclose(in);
  }
  ok = fflush(stdout) == 0 && ok;
  if (!ok) YLOG_SAY(kOpMain, kMsgStdoutWriteFailed);
  return ok;
}
