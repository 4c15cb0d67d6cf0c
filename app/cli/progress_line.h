// The progress line on a terminal: "page 12/334 · card 108/1000" on standard
// error (then "picture 40/1000" while pictures are rendered), redrawn in place at most ten times a second and erased when the
// render ends. Log lines are written above it, never mixed with it.
#pragma once

#include "model/model.h"

// True when standard error is a terminal and the run is not quiet: only then
// is a progress line shown. Anything else sees no byte of it.
bool tq_progress_line_wanted(bool quiet);

// Routes the log through the line, so that a log line first erases it and
// the line is drawn again below. Call once, before the log level is set.
void tq_progress_line_install(void);

// Makes `listener` draw the line as the document reports its position.
void tq_progress_line_follow(tq_progress_listener *listener);

// Erases the line, when it is shown; the next render draws a new one.
void tq_progress_line_erase(void);

// Erases the line from a signal handler (only async-signal-safe calls).
void tq_progress_line_erase_in_handler(void);
