// Signal handlers that remove the registered temporary files, then let the
// signal do what it did before (by default: end the process, so the run dies
// by the same signal and its parent sees that).
#include "temp_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int slot_count = 8;
constexpr std::size_t name_size = 32;
constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr int signal_count = sizeof signals / sizeof signals[0];

// Read by the handler: a slot's name and directory are written before it is
// marked used, and it is marked unused before they change.
struct slot {
  volatile sig_atomic_t used;
  int dir_fd;
  char name[name_size];
};

slot slots[slot_count];
int used_slots = 0;
struct sigaction previous[signal_count];
bool installed[signal_count];

void remove_registered_files(int signal_number) {
  for (slot &s : slots)
    if (s.used) unlinkat(s.dir_fd, s.name, 0);
  for (int i = 0; i < signal_count; ++i)
    if (signals[i] == signal_number) sigaction(signal_number, &previous[i], nullptr);
  raise(signal_number);
}

void install_handlers() {
  struct sigaction action {};
  action.sa_handler = remove_registered_files;
  sigemptyset(&action.sa_mask);
  // No deferring: the signal raised again after the clean-up is delivered
  // at once, with the previous disposition.
  action.sa_flags = SA_NODEFER;
  for (int i = 0; i < signal_count; ++i) {
    installed[i] = false;
    if (sigaction(signals[i], nullptr, &previous[i]) != 0) continue;
    // A signal the caller ignores (nohup) stays ignored.
    if (previous[i].sa_handler == SIG_IGN) continue;
    installed[i] = sigaction(signals[i], &action, nullptr) == 0;
  }
}

void restore_handlers() {
  for (int i = 0; i < signal_count; ++i)
    if (installed[i]) sigaction(signals[i], &previous[i], nullptr);
}

}  // namespace

int pdf_temp_cleanup_register(int dir_fd, const char *name) {
  if (std::strlen(name) >= name_size) return -1;
  for (int i = 0; i < slot_count; ++i) {
    if (slots[i].used) continue;
    slots[i].dir_fd = dir_fd;
    std::strcpy(slots[i].name, name);
    if (used_slots++ == 0) install_handlers();
    slots[i].used = 1;
    return i;
  }
  return -1;
}

pdf_temp_cleanup_hold::pdf_temp_cleanup_hold() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : signals) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

pdf_temp_cleanup_hold::~pdf_temp_cleanup_hold() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void pdf_temp_cleanup_release(int slot) {
  if (slot < 0 || slot >= slot_count || !slots[slot].used) return;
  slots[slot].used = 0;
  if (--used_slots == 0) restore_handlers();
}
