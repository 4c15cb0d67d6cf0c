// The render workers (declared in raster.h): a shared counter hands out the pages, and the first
// failure ends the work.
#include "raster.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "raster_messages.h"

#define YLOG_MODULE_NAME "raster"

namespace {

// Who follows the rendering, and the pictures counted for it so far.
struct picture_progress {
  std::mutex lock;
  tq_progress_listener *listener = nullptr;
  tq_progress_position position{};
};
picture_progress progress;

// A batch of `count` pictures joins those asked for.
void pictures_asked(size_t count) {
  std::lock_guard<std::mutex> hold(progress.lock);
  progress.position.pictures += static_cast<int64_t>(count);
}

void picture_rendered() {
  std::lock_guard<std::mutex> hold(progress.lock);
  ++progress.position.picture;
  if (progress.listener && progress.listener->update)
    progress.listener->update(progress.position, progress.listener->context);
}

}  // namespace

void tq_follow_picture_rendering(tq_progress_listener *listener) {
  std::lock_guard<std::mutex> hold(progress.lock);
  progress.listener = listener;
  progress.position = tq_progress_position{};
}

int tq_worker_count(int jobs) {
  if (jobs > 0) return jobs;
  return std::max(1u, std::thread::hardware_concurrency());
}

bool tq_render_in_parallel(const std::string &pdf_path, int jobs, size_t count, const char *operation,
                           const std::function<bool(const tq_card_pdf &, size_t, tq_picture_error *)> &task) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false}, unreadable{false};
  std::mutex first_error_lock;
  tq_picture_error first_error;
  auto work = [&] {
    tq_card_pdf cards;
    if (!cards.open(pdf_path)) {
      unreadable = true;
      failed = true;
      return;
    }
    for (size_t i = next++; i < count && !failed; i = next++) {
      tq_picture_error error;
      if (task(cards, i, &error)) {
        picture_rendered();
        continue;
      }
      std::lock_guard<std::mutex> hold(first_error_lock);
      if (!failed.exchange(true)) first_error = error;
    }
  };
  pictures_asked(count);
  size_t workers = std::min(static_cast<size_t>(tq_worker_count(jobs)), std::max<size_t>(count, 1));
  std::vector<std::thread> threads;
  for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();  // the calling thread is one of the workers
  for (std::thread &thread : threads) thread.join();
  if (unreadable)
    YLOG_SAY(operation, kMsgCannotOpenCardPdf, pdf_path.c_str());
  else if (failed && first_error.file.empty())
    YLOG_SAY(operation, kMsgCannotRenderPage, first_error.page + 1);
  else if (failed)
    YLOG_SAY(operation, kMsgCannotWritePng, first_error.file.c_str(), first_error.reason.c_str());
  return !failed;
}
