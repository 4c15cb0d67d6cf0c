// Rendering the pages of the cards' PDF on several threads, one worker per
// core by default, each with the PDF open on its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "raster.h"

// What stopped the workers: a page poppler could not render (`file` empty)
// or a picture that could not be written, with the system's reason.
struct tq_picture_error {
  int page = 0;
  std::string file, reason;
};

// The worker count for `jobs`: itself when positive, else the cores.
int tq_worker_count(int jobs);

// Runs `task` for every index below `count` on `jobs` workers. A task that
// fails fills its error and stops the others from taking more work. False
// when the PDF could not be opened or a task failed: the first failure is
// logged for `operation`.
bool tq_render_in_parallel(const std::string &pdf_path, int jobs, size_t count, const char *operation,
                           const std::function<bool(const tq_card_pdf &, size_t, tq_picture_error *)> &task);
