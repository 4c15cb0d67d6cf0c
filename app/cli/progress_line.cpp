// Drawing the progress line on standard error, rate-limited by a monotonic
// clock, and keeping log lines apart from it.
#include "progress_line.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ylog.h"

namespace {

using progress_clock = std::chrono::steady_clock;

// At most ten drawings a second.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// Back to the line's start, then clear to its end.
constexpr char kErase[] = "\r\033[K";

struct line_state {
  volatile sig_atomic_t shown = 0;  // read by the signal handler
  bool drawn_once = false;
  progress_clock::time_point drawn_at;
  tq_progress_position last{};  // the latest position, drawn again below a log line
};

line_state state;

void draw(void) {
  const tq_progress_position &p = state.last;
  if (p.picture > 0)
    fprintf(stderr, "\rpicture %" PRId64 "/%" PRId64 "\033[K", p.picture, p.pictures);
  else
    fprintf(stderr, "\rpage %" PRId64 "/%" PRId64 " \u00b7 card %" PRId64 "/%" PRId64 "\033[K", p.page,
            p.pages, p.card, p.cards);
  fflush(stderr);
  state.shown = 1;
}

void update(const tq_progress_position &position, void *) {
  // Nothing to say before the first card is drawn or picture rendered.
  if (position.card == 0 && position.picture == 0) return;
  state.last = position;
  const progress_clock::time_point now = progress_clock::now();
  if (state.drawn_once && now - state.drawn_at < kRedrawInterval) return;
  state.drawn_once = true;
  state.drawn_at = now;
  draw();
}

// The log's own line, written where the progress line was, which comes back
// below it.
void write_log_line(const char *line) {
  const bool shown = state.shown;
  if (shown) fputs(kErase, stderr);
  fputs(line, stderr);
  if (shown) draw();
}

}  // namespace

bool tq_progress_line_wanted(bool quiet) {
  return !quiet && isatty(STDERR_FILENO) == 1;
}

void tq_progress_line_install(void) {
  ylog_set_callback(write_log_line);
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
}

void tq_progress_line_follow(tq_progress_listener *listener) {
  listener->update = update;
  listener->context = nullptr;
  state.drawn_once = false;
}

void tq_progress_line_erase(void) {
  if (!state.shown) return;
  fputs(kErase, stderr);
  fflush(stderr);
  state.shown = 0;
}

void tq_progress_line_erase_in_handler(void) {
  if (!state.shown) return;
  ssize_t written = write(STDERR_FILENO, kErase, sizeof kErase - 1);
  (void)written;  // nothing more can be done from a handler
  state.shown = 0;
}
