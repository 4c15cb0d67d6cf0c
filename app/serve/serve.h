// --serve: a live preview of the cards in the browser. A loopback HTTP
// server shows every card as a picture with its origin and messages, and
// tells the page through server-sent events when a render has changed them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/model.h"

struct tq_serve_options {
  int port = 0;       // --port; 0 for a free port chosen by the system
  bool open = false;  // --open: open the page in the desktop's browser
  int jobs = 0;       // --jobs: render workers; 0 for one per core
};

class tq_preview_server {
 public:
  tq_preview_server();
  // Stops the server if it still runs.
  ~tq_preview_server();
  tq_preview_server(const tq_preview_server &) = delete;
  tq_preview_server &operator=(const tq_preview_server &) = delete;

  // Makes the token and a folder for the cards' PDF, binds 127.0.0.1 on
  // the port and serves from threads of its own. False, after logging, when
  // any of this fails.
  bool start(const tq_serve_options &options, const std::string &deck_file);
  // The page's address, token included: "http://127.0.0.1:PORT/t/TOKEN/".
  const std::string &url() const;
  // Renders the preview of the deck `read_deck` returns (null when it cannot
  // be read) and publishes it; `pages` and `pdf_ms` are those of the PDF
  // written just before, for the summary.
  void render(const std::function<tq_main *()> &read_deck, int64_t pages, double pdf_ms);
  // Ends the event streams and stops serving.
  void stop();

 private:
  struct impl;
  impl *impl_;
};

// Opens `url` in the desktop's browser with xdg-open, the URL given as an
// argument of its own (never through a shell). False, after logging, when it
// cannot be started.
bool tq_open_in_browser(const std::string &url);
