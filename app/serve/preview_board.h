// The preview as the server hands it out: the latest state with its JSON and
// pictures, replaced as a whole after each render, and the wait of the event
// streams for the next one. Renders publish from the watching thread; the
// server's threads read.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "preview_state.h"

class tq_preview_board {
 public:
  // Publishes the render's state. A failed render keeps the cards and
  // pictures of the last good one, with its errors on top.
  void publish(tq_preview_state state, tq_picture_store pictures);
  // The state as JSON; "null" before the first render.
  std::string state_json();
  uint64_t version();
  // The picture named `name`, or null.
  std::shared_ptr<const std::string> picture(const std::string &name);
  // Waits until a version after `seen` is published, the server stops or
  // `timeout` passes; returns the version then.
  uint64_t wait_after(uint64_t seen, std::chrono::milliseconds timeout);
  // Wakes every wait for good: the server is stopping.
  void close();
  bool closed();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  tq_preview_state state_;
  std::string json_ = "null";
  tq_picture_store pictures_;
  bool closed_ = false;
};

// One event of the stream: "event: render\ndata: <version>\n\n".
std::string tq_render_event(uint64_t version);
