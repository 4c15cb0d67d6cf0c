// Two renders of pages of one size compared pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "pdf_probe.h"

namespace probe {

// The pixels inked (below 128) in the first render, and the pixels that
// differ by more than a quarter of the range.
struct render_difference {
  std::size_t ink = 0, differing = 0;
};

inline render_difference compare_renders(const raster &a, const raster &b) {
  render_difference result;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    result.ink += a.pixels[i] < 128;
    result.differing += std::abs(a.pixels[i] - b.pixels[i]) > 64;
  }
  return result;
}

}  // namespace probe
