// Watching the files of a render with inotify and rendering again after a
// change. Directories are watched rather than the files themselves: editors
// save by writing a new file and renaming it over the old one, which a watch
// on the old file would never see.
#include "watch.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <tuple>

#include "cli_messages.h"
#include "progress_line.h"

#define YLOG_MODULE_NAME "main"

namespace {

using watch_clock = std::chrono::steady_clock;

// A burst of writes (an editor saving, a script copying several files) gives
// one render, this long after its last change.
constexpr auto kQuietTime = std::chrono::milliseconds(200);

// Changes to a file's content or name; the directory's own removal or move
// makes its names stale, and is taken as a change that re-adds the watches.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// The Ctrl-C of a watch: during a render the process ends at once (the
// output's handler has removed the temporary file before this one runs);
// while waiting, the wait ends and the watch returns normally.
volatile sig_atomic_t rendering = 0;
volatile sig_atomic_t interrupted = 0;
int wake_pipe[2] = {-1, -1};

void on_interrupt(int) {
  if (rendering) {
    tq_progress_line_erase_in_handler();
    _exit(0);
  }
  interrupted = 1;
  ssize_t written = write(wake_pipe[1], "", 1);
  (void)written;  // a full pipe is already awake
}

// Installs the handler unless SIGINT is ignored (a background job), which
// stays ignored, as the output's clean-up leaves it.
bool catch_interrupt(void) {
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction previous {};
  if (sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return true;
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGINT, &action, nullptr) == 0;
}

// The directory and the name of `path`: "." for a path without a slash.
std::pair<std::string, std::string> split_path(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

class watched_files {
 public:
  watched_files() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~watched_files() {
    if (fd_ >= 0) close(fd_);
  }
  watched_files(const watched_files &) = delete;
  watched_files &operator=(const watched_files &) = delete;

  int fd() const { return fd_; }

  // Watches `files` in place of those of the previous render; a symbolic
  // link is followed, so that its target's changes count too. Returns the
  // number of files watched.
  size_t watch(const std::vector<std::string> &files) {
    std::map<int, std::set<std::string>> previous;
    previous.swap(names_);
    size_t watched = 0;
    for (const std::string &file : files) {
      bool added = add(file);
      char resolved[PATH_MAX];
      if (realpath(file.c_str(), resolved) && file != resolved) added |= add(resolved);
      watched += added ? 1 : 0;
    }
    for (const auto &[wd, unused] : previous)
      if (!names_.count(wd)) inotify_rm_watch(fd_, wd);
    return watched;
  }

  // Reads every pending event; true when one concerns a watched file or
  // the removal or move of a watched directory.
  bool changed(void) {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool changed = false;
    ssize_t length;
    while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < length;) {
        const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
        changed |= concerns_us(*event);
        if (event->mask & IN_IGNORED) names_.erase(event->wd);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return changed;
  }

 private:
  // Watches the directory of `file` for its name. A directory that is
  // missing (the deck's folder renamed or removed, a data file's folder not
  // made yet) is waited for in the nearest one that exists, so that its
  // coming back is a change like any other.
  bool add(const std::string &file) {
    auto [dir, name] = split_path(file);
    for (;;) {
      int wd = inotify_add_watch(fd_, dir.c_str(), kEvents | IN_ONLYDIR);
      if (wd >= 0) {
        names_[wd].insert(name);
        return true;
      }
      if ((errno != ENOENT && errno != ENOTDIR) || dir == "/" || dir == ".") {
        YLOG_SAY(kOpWatch, kMsgCannotWatchDirectory, dir.c_str(), strerror(errno));
        return false;
      }
      std::tie(dir, name) = split_path(dir);
    }
  }

  bool concerns_us(const inotify_event &event) const {
    if (event.mask & IN_Q_OVERFLOW) return true;  // events were lost: one may have been ours
    auto found = names_.find(event.wd);
    if (found == names_.end()) return false;
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) return true;
    return event.len > 0 && found->second.count(event.name) > 0;
  }

  int fd_;
  std::map<int, std::set<std::string>> names_;  // per watched directory, the names that matter
};

// Waits for a change and then kQuietTime without one, or for `poll_every`
// to pass when it is not zero. False when Ctrl-C ended the wait.
bool wait_for_change(watched_files &files, std::chrono::seconds poll_every) {
  bool pending = poll_every.count() > 0;
  watch_clock::time_point due = watch_clock::now() + poll_every;
  while (!interrupted) {
    int timeout = -1;
    if (pending) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(due - watch_clock::now());
      if (left.count() <= 0) return true;
      timeout = static_cast<int>(left.count());
    }
    pollfd polled[2] = {{files.fd(), POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    if (poll(polled, 2, timeout) < 0 && errno != EINTR) {
      YLOG_SAY(kOpWatch, kMsgCannotWait, strerror(errno));
      return false;
    }
    if ((polled[0].revents & POLLIN) && files.changed()) {
      pending = true;
      due = watch_clock::now() + kQuietTime;
    }
  }
  return false;
}

const char *plural(uint64_t count) {
  return count == 1 ? "" : "s";
}

void print_render_line(const char *output, const tq_render_result &result) {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char clock[16];
  strftime(clock, sizeof clock, "%H:%M:%S", &local);
  if (result.written)
    printf("%s %s: %" PRId64 " page%s, %lu warning%s\n", clock, output, result.pages,
           plural(static_cast<uint64_t>(result.pages)), result.warnings, plural(result.warnings));
  else
    printf("%s %s: not written, %lu warning%s\n", clock, output, result.warnings, plural(result.warnings));
  fflush(stdout);
}

}  // namespace

int tq_watch(const char *input, const char *output, const std::function<tq_render_result()> &render,
             int poll_seconds) {
  watched_files files;
  if (files.fd() < 0 || !catch_interrupt()) {
    YLOG_SAY(kOpWatch, kMsgCannotWatch, strerror(errno));
    return 1;
  }
  bool reads_urls;
  do {
    rendering = 1;
    tq_render_result result = render();
    reads_urls = result.reads_urls;
    rendering = 0;
    // Watched before the line is printed: a change made once the line is
    // seen is never missed.
    result.files.insert(result.files.begin(), input);
    if (files.watch(result.files) == 0) {
      YLOG_SAY(kOpWatch, kMsgNothingToWatch, input);
      return 1;
    }
    print_render_line(output, result);
  } while (wait_for_change(files, std::chrono::seconds(reads_urls ? poll_seconds : 0)));
  return 0;
}
