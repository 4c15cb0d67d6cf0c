// The contact sheet: every card front of the run on one PNG, in rows of
// --sheet-columns cards with gaps on a light grey background.
#include <algorithm>
#include <cmath>

#include "grid_sheet.h"
#include "picture_outputs.h"
#include "raster_messages.h"

#define YLOG_MODULE_NAME "raster"

namespace {

// Wide enough for a web page or a crowdfunding campaign at full size.
constexpr int kMaxWidth = 4096;
constexpr uint8_t kBackground[3] = {0xd8, 0xd8, 0xd8};

// Without --sheet-columns: about as many columns as rows, at most ten.
int column_count(const tq_picture_options &options, size_t cards) {
  if (options.sheet_columns > 0) return options.sheet_columns;
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cards)))), 1, 10);
}

}  // namespace

bool tq_write_contact_sheet(const std::string &pdf, const std::vector<tq_card_face> &faces,
                            const tq_picture_options &options) {
  std::vector<tq_grid_cell> cells;
  for (const tq_card_face &face : faces)
    if (!face.back) cells.push_back({face.page, face.bleed});
  if (cells.empty()) return false;
  const tq_card_face &first = faces.front();
  double width = first.width - 2 * first.bleed, height = first.height - 2 * first.bleed;
  tq_grid_layout layout;
  layout.columns = column_count(options, cells.size());
  layout.rows = static_cast<int>((cells.size() + layout.columns - 1) / layout.columns);
  // A gap of a sixteenth of a card between cards and around them.
  double widest = kMaxWidth / (layout.columns + (layout.columns + 1) / 16.0);
  double scale = std::min(options.dpi / 72, widest / width);
  layout.cell_width = std::max(1, static_cast<int>(std::floor(width * scale)));
  layout.cell_height = std::max(1, static_cast<int>(std::floor(height * scale)));
  layout.gap = std::max(2, layout.cell_width / 16);
  std::copy(kBackground, kBackground + 3, layout.background);
  layout.dpi = scale * 72;
  if (tq_write_grid_sheet(pdf, options.jobs, layout, cells, options.sheet_file, kOpWriteSheet)) return true;
  YLOG_SAY(kOpWriteSheet, kMsgSheetFailed, options.sheet_file);
  return false;
}
