// The local HTTP server of the data URL tests (tests/fixtures/data/
// http_server.py), started for a test and killed at its end. Its `port` is
// 0 when python3 could not start it; the test then skips.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

class local_http_server {
 public:
  local_http_server() {
    pipe_ = popen("exec python3 " TQ_FIXTURES "/data/http_server.py 2>/dev/null", "r");
    long port = 0, pid = 0;
    if (pipe_ && fscanf(pipe_, "%ld %ld", &port, &pid) == 2) {
      port_ = static_cast<int>(port);
      pid_ = static_cast<pid_t>(pid);
    }
  }
  ~local_http_server() { stop(); }
  local_http_server(const local_http_server &) = delete;
  local_http_server &operator=(const local_http_server &) = delete;

  int port() const { return port_; }
  std::string url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Ends the server: later requests find nothing listening.
  void stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    pid_ = 0;
    if (pipe_) pclose(pipe_);
    pipe_ = nullptr;
  }

 private:
  FILE *pipe_ = nullptr;
  int port_ = 0;
  pid_t pid_ = 0;
};
