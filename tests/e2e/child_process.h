// Ending a program that a test started and that runs until Ctrl-C (--watch,
// --serve).
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

// Sends SIGINT to `pid` and waits for it: its exit status, or -1 when it did
// not exit on its own within `patience` or was ended by a signal.
inline int interrupt_child(pid_t pid, std::chrono::seconds patience) {
  kill(pid, SIGINT);
  const auto give_up = std::chrono::steady_clock::now() + patience;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
