// The published preview and the server-sent events that announce it.
#include "preview_board.h"

#include <utility>

void tq_preview_board::publish(tq_preview_state state, tq_picture_store pictures) {
  std::lock_guard<std::mutex> hold(lock_);
  // Counts on from the published state, whatever version the caller set; a failed render advances
  // it too, so waiting streams wake for its errors.
  state.version = state_.version + 1;
  if (!state.ok) {
    // Taken out of state_ before it is replaced below.
    state.cards = std::move(state_.cards);
    state.general = std::move(state_.general);
    state.warnings = state_.warnings;
    pictures = std::move(pictures_);
  }
  state_ = std::move(state);
  pictures_ = std::move(pictures);
  json_ = tq_preview_state_json(state_);
  changed_.notify_all();
}

std::string tq_preview_board::state_json() {
  std::lock_guard<std::mutex> hold(lock_);
  return json_;
}

uint64_t tq_preview_board::version() {
  std::lock_guard<std::mutex> hold(lock_);
  return state_.version;
}

std::shared_ptr<const std::string> tq_preview_board::picture(const std::string &name) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = pictures_.find(name);
  // The shared pointer keeps the picture alive for the caller after a later publish replaces the
  // store.
  return found == pictures_.end() ? nullptr : found->second;
}

uint64_t tq_preview_board::wait_after(uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock_);
  // The condition is tested before sleeping: with version 4 published, a caller that saw 3 returns
  // at once. An unchanged version means a timeout or a close.
  changed_.wait_for(hold, timeout, [&] { return closed_ || state_.version > seen; });
  return state_.version;
}

void tq_preview_board::close() {
  std::lock_guard<std::mutex> hold(lock_);
  closed_ = true;
  changed_.notify_all();
}

bool tq_preview_board::closed() {
  std::lock_guard<std::mutex> hold(lock_);
  return closed_;
}

std::string tq_render_event(uint64_t version) {
  // The empty line ends the event.
  return "event: render\ndata: " + std::to_string(version) + "\n\n";
}
