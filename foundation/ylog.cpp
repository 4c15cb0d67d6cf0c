// Process-wide logger: one line per message, stamped with the local time and
// sent to standard error, a rotating log file, the system log and/or a
// callback.
#include "ylog.h"

#include <sys/stat.h>
#include <syslog.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation_messages.h"
#include "ymalloc.h"
#include "ystr.h"

#define YLOG_MODULE_NAME "ylog"

// The logger's own messages name the public operation they come from, not
// the helper that notices the failure.

namespace {

constexpr int default_facility = LOG_DAEMON;
constexpr unsigned default_max_size = 524288;
constexpr unsigned min_max_size = 102400;
// A line, with its prefix and line feed, is cut to the bound of every
// formatted text.
constexpr size_t line_capacity = YSTR_FORMAT_LIMIT + 1;

const char *const level_names[] = {"DEBUG", "INFO", "NOTE", "WARN", "ERR", "CRIT"};
constexpr unsigned highest_level = YLOG_CRIT;

struct ylog_state {
  unsigned flags = YLOG_STDERR;
  unsigned threshold = YLOG_WARN;
  char *path = nullptr;
  FILE *file = nullptr;
  char *program = nullptr;
  char *ident = nullptr;
  int facility = default_facility;
  unsigned max_size = default_max_size;
  char *modules = nullptr;
  void (*callback)(const char *line) = nullptr;
  ylog_observer observer = nullptr;
  void *observer_context = nullptr;
  // Set while the log file is being rotated, so that the logger's own
  // messages about the rotation do not start another one.
  bool rotating = false;
  unsigned long counts[highest_level + 1] = {};  // messages per level, whatever the threshold
};

ylog_state state;

const char *or_empty(const char *text) {
  return text ? text : "";
}

char *copy_text(const char *text) {
  size_t length = strlen(text);
  auto *copy = static_cast<char *>(malloc0(static_cast<int>(length + 1)));
  if (copy) memcpy(copy, text, length);
  return copy;
}

void release(char **text) {
  free(*text);
  *text = nullptr;
}

void switch_to_stderr(unsigned dropped_output) {
  state.flags = (state.flags & ~dropped_output) | YLOG_STDERR;
}

void close_log_file() {
  if (state.file) fclose(state.file);
  state.file = nullptr;
}

unsigned clamp_max_size(unsigned size) {
  return size > 0 && size < min_max_size ? min_max_size : size;
}

// Outputs that are asked for but cannot be used fall back to standard error.
void apply_fallbacks() {
  if ((state.flags & YLOG_FILE) && !state.file) switch_to_stderr(YLOG_FILE);
  if ((state.flags & YLOG_CALLBACK) && !state.callback) switch_to_stderr(YLOG_CALLBACK);
}

void send_to_syslog(unsigned level, const char *message) {
  const char *ident = state.ident ? state.ident : state.program ? state.program : "";
  openlog(ident, 0, state.facility);
  syslog(LOG_DEBUG - static_cast<int>(level), "%s", message);
  closelog();
}

// Copies as much of `text` as fits in `room` bytes (terminator included)
// and returns the number of characters copied.
size_t copy_cut(char *dest, size_t room, const char *text) {
  size_t n = strnlen(text, room - 1);
  memcpy(dest, text, n);
  dest[n] = '\0';
  return n;
}

// Prints the prefix into `dest` and returns its length, cut to `limit`.
size_t print_prefix(char *dest, size_t limit, const char *format, ...) __attribute__((format(printf, 3, 4)));
size_t print_prefix(char *dest, size_t limit, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int written = vsnprintf(dest, limit + 1, format, args);
  va_end(args);
  if (written < 0) {
    dest[0] = '\0';
    return 0;
  }
  return static_cast<size_t>(written) < limit ? static_cast<size_t>(written) : limit;
}

// Copies `text` into `dest` (`room` bytes, terminator included) with each
// line feed or carriage return written as "\\n" or "\\r", so that a message
// carrying a data cell or a library's multi-line text stays one log line.
// A cut never splits an escape.
void copy_on_one_line(char *dest, size_t room, const char *text) {
  size_t used = 0;
  for (; *text; text++) {
    bool escaped = *text == '\n' || *text == '\r';
    size_t width = escaped ? 2 : 1;
    if (used + width >= room) break;
    if (escaped) {
      dest[used++] = '\\';
      dest[used++] = *text == '\n' ? 'n' : 'r';
    } else {
      dest[used++] = *text;
    }
  }
  dest[used] = '\0';
}

// "(module|line)[LEVEL] function: " followed by the caller's text.
void build_message(char *message, const char *module, int line, unsigned level, const char *function,
                   const char *text) {
  size_t used = print_prefix(message, line_capacity - 1, "(%s|%d)[%s] %s: ", or_empty(module), line,
                             level_names[level], or_empty(function));
  copy_on_one_line(message + used, line_capacity - used, text);
}

// Date, time and program name in front of the message, ending with a line
// feed. A message too long for the line is cut so that the line feed stays.
void build_line(char *line, const struct tm &now, const char *message) {
  size_t used =
      print_prefix(line, line_capacity - 2, "%04d-%02d-%02d %02d:%02d:%02d %s", now.tm_year + 1900,
                   now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec, or_empty(state.program));
  used += copy_cut(line + used, line_capacity - 1 - used, message);
  line[used] = '\n';
  line[used + 1] = '\0';
}

// The first rotation name that no file uses yet.
void free_rotation_name(char *name, size_t size, const struct tm &now) {
  struct stat status;
  for (int counter = 0;; counter++) {
    snprintf(name, size, "%s-%04d%02d%02d-%02d%02d%02d-%d", state.path, now.tm_year + 1900, now.tm_mon + 1,
             now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec, counter);
    if (stat(name, &status) != 0) return;
  }
}

bool log_file_is_full() {
  struct stat status;
  if (state.max_size == 0 || fstat(fileno(state.file), &status) != 0) return false;
  return status.st_size >= static_cast<off_t>(state.max_size);
}

// Moves the full log file aside and starts a new one at the same path.
void rotate_log_file(const struct tm &now) {
  bool close_failed = fclose(state.file) != 0;
  state.file = nullptr;
  // Room for the path, the date and time (16 digits and 3 hyphens) and the
  // counter.
  std::string name(strlen(state.path) + 40, '\0');
  free_rotation_name(name.data(), name.size(), now);
  // Appending rather than truncating: if the rename failed, the old lines
  // are kept instead of being overwritten.
  bool renamed = rename(state.path, name.c_str()) == 0;
  state.file = fopen(state.path, "a");
  if (!state.file) switch_to_stderr(YLOG_FILE);
  state.rotating = true;
  if (close_failed) YLOG_SAY(kOpYlogWrite, kMsgLogCloseFailed);
  if (!renamed) YLOG_SAY(kOpYlogWrite, kMsgLogRenameFailed, state.path);
  if (!state.file) YLOG_SAY(kOpYlogWrite, kMsgLogOpenFailed, state.path);
  state.rotating = false;
}

// Writes the line to the log file; returns false when the write failed.
bool write_to_file(const char *line, const struct tm &now) {
  if (fputs(line, state.file) == EOF || fflush(state.file) != 0) {
    close_log_file();
    switch_to_stderr(YLOG_FILE);
    YLOG_SAY(kOpYlogWrite, kMsgLogWriteFailed, state.path);
    return false;
  }
  if (!state.rotating && log_file_is_full()) rotate_log_file(now);
  return true;
}

}  // namespace

int ylog_write(unsigned level, const char *module, int line, const char *function, const char *format, ...) {
  if (level > highest_level) level = highest_level;
  ++state.counts[level];
  bool observed = state.observer && level >= YLOG_WARN;
  if (level < state.threshold && !observed) return 0;

  // The caller's text is formatted on its own and only then placed after the
  // prefix, so no outside text is ever used as a format.
  char text[line_capacity] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  if (observed) state.observer(level, or_empty(module), text, state.observer_context);
  if (level < state.threshold) return 0;
  time_t clock = time(nullptr);
  struct tm now;
  localtime_r(&clock, &now);
  apply_fallbacks();
  char message[line_capacity];
  build_message(message, module, line, level, function, text);

  if (state.flags & YLOG_SYSLOG) {
    send_to_syslog(level, message);
    if (state.flags == YLOG_SYSLOG) return 1;
  }
  char finished[line_capacity];
  build_line(finished, now, message);
  if (state.flags & YLOG_CALLBACK) state.callback(finished);
  if (state.flags & YLOG_STDERR) fputs(finished, stderr);
  if ((state.flags & YLOG_FILE) && !write_to_file(finished, now)) return 0;
  return 1;
}

void ylog_init(unsigned flags, const char *path, const char *program, unsigned size) {
  if (state.file) close_log_file();
  release(&state.program);
  release(&state.modules);
  release(&state.path);
  release(&state.ident);
  state.threshold = YLOG_WARN;
  state.flags = flags;
  state.facility = default_facility;
  state.max_size = clamp_max_size(size);
  if (program && *program) {
    const char *slash = strrchr(program, '/');
    state.program = copy_text(slash && slash[1] ? slash + 1 : program);
  }
  if (flags & YLOG_FILE) {
    state.path = path ? copy_text(path) : nullptr;
    state.file = state.path ? fopen(state.path, "a") : nullptr;
    if (!state.file) {
      release(&state.path);
      switch_to_stderr(YLOG_FILE);
      YLOG_SAY(kOpYlogInit, kMsgLogFileProblem, or_empty(path));
    }
  }
  const char *modules = getenv("YLOG_MODULES");
  if (modules && *modules) state.modules = copy_text(modules);
}

void ylog_set_level(unsigned threshold) {
  state.threshold = threshold;
}

void ylog_set_max_size(unsigned size) {
  state.max_size = clamp_max_size(size);
}

void ylog_set_callback(void (*fn)(const char *line)) {
  state.callback = fn;
}

void ylog_set_observer(ylog_observer observer, void *context) {
  state.observer = observer;
  state.observer_context = context;
}

void ylog_set_ident(const char *ident) {
  release(&state.ident);
  if (ident) state.ident = copy_text(ident);
}

void ylog_set_facility(int facility) {
  state.facility = facility;
}

int ylog_module_enabled(const char *module) {
  if (!module || !state.modules) return 1;
  const char *found = strstr(state.modules, module);
  if (!found) return 0;
  char next = found[strlen(module)];
  return next == '\0' || strchr("\t\n\r ,;:", next) ? 1 : 0;
}

unsigned long ylog_count(unsigned level) {
  unsigned long count = 0;
  for (unsigned l = level; l <= highest_level; ++l) count += state.counts[l];
  return count;
}

void ylog_reset(unsigned threshold) {
  release(&state.path);
  release(&state.modules);
  release(&state.program);
  release(&state.ident);
  close_log_file();
  state.facility = default_facility;
  state.callback = nullptr;
  state.observer = nullptr;
  state.observer_context = nullptr;
  state.flags = YLOG_STDERR;
  state.threshold = threshold;
}
