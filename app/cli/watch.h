// --watch: render, then render again whenever the deck or a file it used
// changes, until Ctrl-C.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What one render did: whether the PDF was written, its pages, the WARN and
// ERR messages logged while it ran, and every file it read.
struct tq_render_result {
  bool written = false;
  int64_t pages = 0;
  unsigned long warnings = 0;
  int64_t text_overflows = 0;  // texts cut at the edge of their box
  std::vector<std::string> files;
  bool reads_urls = false;     // the deck read data from URLs, which no file change announces
  bool deck_pictures = false;  // the deck asks for pictures (`output`) beside its PDF
};

// Runs `render`, prints its line on standard output, watches the directories
// of the files it read (and of `input`, watched even when it could not be
// read) and, 200 ms after the last change to one of them, renders again.
// One line per render: "HH:MM:SS OUTPUT: N pages, W warnings", or
// "HH:MM:SS OUTPUT: not written, W warnings" (singular for 1). SIGINT ends the
// watch with status 0, at once even during a render, whose temporary file the
// output's own handler removes first. Returns 1, after logging, when no file
// can be watched. A render that read URLs is done again `poll_seconds`
// after it, whatever the files do.
int tq_watch(const char *input, const char *output, const std::function<tq_render_result()> &render,
             int poll_seconds = 0);
