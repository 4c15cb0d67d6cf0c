// The duplex calibration sheet: two pages whose vernier scales, printed
// double-sided and held against light, show how far the printer moves back
// pages, and a 100 mm ruler that shows whether it scaled the page.
#pragma once

#include "model/model.h"

// Writes the sheet to `path` on paper `width` by `height`, its back made for
// sheets turned over as `back_side` says (TQ_BACK_HEIGHT: left to right;
// anything else: top to bottom). True when written.
bool tq_write_calibration(const char *path, tq_measure width, tq_measure height, int32_t back_side);
