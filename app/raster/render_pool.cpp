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
      if (task(cards, i, &error)) continue;
      std::lock_guard<std::mutex> hold(first_error_lock);
      if (!failed.exchange(true)) first_error = error;
    }
  };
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
