// The preview's HTTP server: cpp-httplib bound to the loopback address, every
// request routed by tq_route_request, a bounded pool of threads, and the
// render that publishes to the board the requests read.
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "access_token.h"
#include "page_assets.h"
#include "preview_board.h"
#include "preview_render.h"
#include "routes.h"
#include "serve.h"
#include "serve_messages.h"

#define YLOG_MODULE_NAME "serve"

namespace {

constexpr size_t kWorkerThreads = 8;  // requests served at once
constexpr size_t kWaitingLimit = 32;  // connections that may wait for a worker; more are refused
constexpr int kMaxEventStreams = 4;   // pages following the renders at once
constexpr auto kEventHeartbeat = std::chrono::seconds(15);
constexpr double kPreviewDpi = 150;

// A pool of workers that refuses work beyond what it can soon do: a
// connection past the limit is answered at once on a short-lived thread,
// which the handler sees as `refusing` and answers 503 before closing.
thread_local bool refusing = false;

class bounded_pool : public httplib::TaskQueue {
 public:
  bounded_pool() : pool_(kWorkerThreads) {}
  void enqueue(std::function<void()> job) override {
    if (pending_ >= kWorkerThreads + kWaitingLimit && refusals_ < 4) {
      ++refusals_;
      std::thread([this, job = std::move(job)] {
        refusing = true;
        job();
        --refusals_;
      }).detach();
      return;
    }
    ++pending_;
    pool_.enqueue([this, job = std::move(job)] {
      job();
      --pending_;
    });
  }
  void shutdown() override {
    pool_.shutdown();
    while (refusals_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  httplib::ThreadPool pool_;
  std::atomic<size_t> pending_{0};
  std::atomic<int> refusals_{0};
};

void refuse(httplib::Response &res, int status, const char *text) {
  res.status = status;
  res.set_header("Connection", "close");
  res.set_content(text, "text/plain; charset=utf-8");
}

// Headers of every answer: no page of another origin may frame, sniff or
// reuse what the preview serves.
void set_common_headers(httplib::Response &res) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Referrer-Policy", "no-referrer");
}

}  // namespace

struct tq_preview_server::impl {
  tq_serve_options options;
  std::string deck_file;
  std::string token;
  std::string url;
  std::string folder;  // the cards' PDFs are drawn here
  httplib::Server server;
  std::thread thread;
  tq_preview_board board;
  tq_picture_store pictures;  // of the last good render, for the next to reuse
  std::atomic<int> streams{0};

  void answer(const httplib::Request &req, httplib::Response &res);
  void stream_events(httplib::Response &res);
};

void tq_preview_server::impl::answer(const httplib::Request &req, httplib::Response &res) {
  set_common_headers(res);
  if (refusing) return refuse(res, 503, "Too many connections\n");
  if (req.method != "GET" && req.method != "HEAD") return refuse(res, 405, "Method not allowed\n");
  tq_route route = tq_route_request(token, req.target.empty() ? req.path : req.target);
  switch (route.kind) {
    case TQ_ROUTE_PAGE:
      route.name = "index.html";
      [[fallthrough]];
    case TQ_ROUTE_ASSET:
      if (const tq_page_asset *asset = tq_find_page_asset(route.name)) {
        res.set_content(reinterpret_cast<const char *>(asset->bytes), asset->size,
                        tq_asset_media_type(asset->name));
        return;
      }
      return refuse(res, 404, "Not found\n");
    case TQ_ROUTE_STATE:
      res.set_content(board.state_json(), "application/json");
      return;
    case TQ_ROUTE_EVENTS:
      return stream_events(res);
    case TQ_ROUTE_CARD:
      if (std::shared_ptr<const std::string> png = board.picture(route.name)) {
        // A picture's name changes with its content: it may be kept for good.
        res.set_header("Cache-Control", "private, max-age=31536000, immutable");
        res.set_content(png->data(), png->size(), "image/png");
        return;
      }
      return refuse(res, 404, "Not found\n");
    case TQ_ROUTE_TOO_LONG:
      return refuse(res, tq_route_status(route.kind), "URI too long\n");
    case TQ_ROUTE_REFUSED:
      return refuse(res, tq_route_status(route.kind), "Forbidden\n");
    default:
      return refuse(res, tq_route_status(route.kind), "Not found\n");
  }
}

// The event stream: one "render" event with the version at once, then one
// after each render; a comment now and then keeps the connection open and
// notices a page that has gone.
void tq_preview_server::impl::stream_events(httplib::Response &res) {
  if (++streams > kMaxEventStreams) {
    --streams;
    return refuse(res, 503, "Too many event streams\n");
  }
  auto seen = std::make_shared<uint64_t>(0);
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, seen](size_t, httplib::DataSink &sink) {
        uint64_t version = board.wait_after(*seen, kEventHeartbeat);
        if (board.closed()) return false;
        std::string event = version > *seen ? tq_render_event(version) : std::string(": still here\n\n");
        *seen = version;
        return sink.write(event.data(), event.size());
      },
      [this](bool) { --streams; });
}

tq_preview_server::tq_preview_server() : impl_(new impl) {}

tq_preview_server::~tq_preview_server() {
  stop();
  delete impl_;
}

bool tq_preview_server::start(const tq_serve_options &options, const std::string &deck_file) {
  impl &s = *impl_;
  s.options = options;
  s.deck_file = deck_file;
  s.token = tq_new_access_token();
  if (s.token.empty()) {
    YLOG_SAY(kOpServe, kMsgNoRandomToken);
    return false;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "tavroquenel-preview-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    YLOG_SAY(kOpServe, kMsgCannotMakeFolder, strerror(errno));
    return false;
  }
  s.folder = folder;
  s.server.new_task_queue = [] { return new bounded_pool; };
  s.server.set_payload_max_length(4096);
  s.server.set_keep_alive_max_count(100);
  s.server.set_keep_alive_timeout(5);
  s.server.set_read_timeout(5);
  s.server.set_write_timeout(5);
  s.server.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
    impl_->answer(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  int port = options.port;
  bool bound = port == 0 ? (port = s.server.bind_to_any_port("127.0.0.1")) > 0
                         : s.server.bind_to_port("127.0.0.1", port);
  if (!bound) {
    YLOG_SAY(kOpServe, kMsgCannotListen, options.port);
    return false;
  }
  s.url = "http://127.0.0.1:" + std::to_string(port) + "/t/" + s.token + "/";
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  return true;
}

const std::string &tq_preview_server::url() const {
  return impl_->url;
}

void tq_preview_server::render(const std::function<tq_main *()> &read_deck, int64_t pages, double pdf_ms) {
  impl &s = *impl_;
  auto started = std::chrono::steady_clock::now();
  tq_preview_render_settings settings{s.deck_file, s.folder, kPreviewDpi, s.options.jobs};
  tq_preview_render render = tq_render_preview(read_deck, settings, s.pictures);
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  render.state.pages = pages;
  render.state.render_ms = pdf_ms + took.count();
  if (render.state.ok) s.pictures = render.pictures;
  s.board.publish(std::move(render.state), std::move(render.pictures));
}

void tq_preview_server::stop() {
  impl &s = *impl_;
  s.board.close();
  if (s.thread.joinable()) {
    s.server.stop();
    s.thread.join();
  }
  if (!s.folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(s.folder, ignored);
    s.folder.clear();
  }
}
