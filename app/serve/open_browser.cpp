// --open: the page opened in the desktop's browser by xdg-open, started
// with posix_spawnp and the URL as an argument of its own, so that no shell
// ever reads it.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>

#include "serve.h"
#include "serve_messages.h"

#define YLOG_MODULE_NAME "serve"

extern char **environ;

bool tq_open_in_browser(const std::string &url) {
  std::string program = "xdg-open";
  char *argv[] = {program.data(), const_cast<char *>(url.c_str()), nullptr};
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
  if (failed) {
    YLOG_SAY(kOpServe, kMsgCannotOpenBrowser, strerror(failed));
    return false;
  }
  // xdg-open hands the URL to the browser and ends; it is waited for on a
  // thread of its own so that no zombie stays.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}
