// Messages of the deck reader name the public operation that reports them
// (tq_read_conf, add_font_paths, ...) rather than the internal helper that
// noticed the problem, so a log line points at the documented entry.
#pragma once

#include "ylog.h"

#define YLOG_AS(function, level, ...) \
  ylog_write(YLOG_##level, YLOG_MODULE_NAME, __LINE__, function, __VA_ARGS__)
