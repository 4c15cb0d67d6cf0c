// Grid sheets: each row of cells rendered on the workers into one strip of
// pixels, which is written out before the next row is rendered.
#include "grid_sheet.h"

#include <algorithm>
#include <cstring>

#include "png_file.h"
#include "raster_messages.h"
#include "raster.h"

// Builds one large PNG from a grid of PDF pages while holding pixels for a single row of cells.
// Two buffers are reused throughout: a background band for the gaps and a strip as tall as a cell.
// For each grid row the strip is repainted, the workers draw their cells into it, and it is
// written with a gap band after it. The output takes its final name only in the last step, so an
// early return drops the temporary file through the destructor of tq_png_file.
#define YLOG_MODULE_NAME "raster"

namespace {

// A strip of rows of the sheet: one row of cells with the gap below it.
struct tq_strip {
  int width, height;
  std::vector<uint8_t> pixels;  // RGB

  void fill(const uint8_t colour[3]) {
    for (size_t i = 0; i < pixels.size(); i += 3) memcpy(&pixels[i], colour, 3);
  }
  void put(const tq_raster &cell, int left) {
    // Extra rows are cut off at the strip's height, but the width is not checked: `left` plus the
    // cell's width must stay within the strip, and the cell must be RGB.
    for (int y = 0; y < cell.height && y < height; ++y)
      memcpy(&pixels[(static_cast<size_t>(y) * width + left) * 3],
             &cell.pixels[static_cast<size_t>(y) * cell.width * 3], static_cast<size_t>(cell.width) * 3);
  }
};

}  // namespace

int tq_grid_width(const tq_grid_layout &layout) {
  // One gap more than there are columns: 10 columns of 100 pixels with a gap of 5 give 10 * 105 +
  // 5 = 1055.
  return layout.columns * (layout.cell_width + layout.gap) + layout.gap;
}

int tq_grid_height(const tq_grid_layout &layout) {
  return layout.rows * (layout.cell_height + layout.gap) + layout.gap;
}

bool tq_write_grid_sheet(const std::string &pdf, int jobs, const tq_grid_layout &layout,
                         const std::vector<tq_grid_cell> &cells, const std::string &path,
                         const char *operation) {
  tq_png_file file;
  std::string reason;
  int width = tq_grid_width(layout);
  if (!file.open(path, width, tq_grid_height(layout), 3, layout.dpi, &reason)) {
    YLOG_SAY(operation, kMsgCannotWritePng, path.c_str(), reason.c_str());
    return false;
  }
  tq_strip gap = {width, layout.gap, std::vector<uint8_t>(static_cast<size_t>(width) * layout.gap * 3)};
  gap.fill(layout.background);
  tq_strip strip = {width, layout.cell_height,
                    std::vector<uint8_t>(static_cast<size_t>(width) * layout.cell_height * 3)};
  bool ok = file.write_rows(gap.pixels.data(), gap.height, &reason);
  for (int row = 0; ok && row < layout.rows; ++row) {
    strip.fill(layout.background);
    size_t first = static_cast<size_t>(row) * layout.columns;
    // The inner min keeps the unsigned subtraction from wrapping once the cells run out. With 7
    // cells in 3 columns, row 2 starts at 6 and draws 1 cell; row 3 starts at 9, draws none and
    // stays background.
    size_t count =
        std::min(cells.size() - std::min(cells.size(), first), static_cast<size_t>(layout.columns));
    auto render_cell = [&](const tq_card_pdf &cards, size_t i, tq_picture_error *error) {
      const tq_grid_cell &cell = cells[first + i];
      if (cell.page < 0) return true;
      tq_raster raster;
      // The corner radius of 0 keeps the raster at 3 bytes a pixel, as put() assumes.
      if (!cards.render(cell.page,
                        cards.fit_area(cell.page, cell.bleed, layout.cell_width, layout.cell_height), 0,
                        &raster)) {
        error->page = cell.page;
        return false;
      }
      // Workers share the strip without a lock because each index has its own columns: with cells
      // of 100 and a gap of 5, cell 2 starts at 5 + 2 * 105 = 215.
      strip.put(raster, layout.gap + static_cast<int>(i) * (layout.cell_width + layout.gap));
      return true;
    };
    // The failure is already logged by the callee, so this returns without the PNG message below.
    if (!tq_render_in_parallel(pdf, jobs, count, operation, render_cell)) return false;
    ok = file.write_rows(strip.pixels.data(), strip.height, &reason) &&
         file.write_rows(gap.pixels.data(), gap.height, &reason);
  }
  if (ok && file.finish(&reason)) return true;
  YLOG_SAY(operation, kMsgCannotWritePng, path.c_str(), reason.c_str());
  return false;
}
