// Sheets of cards in a grid (Tabletop Simulator decks, contact sheets),
// rendered and written one row of cells at a time, so that a sheet is never
// held whole in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A cell shows page `page` of the cards' PDF, trimmed of `bleed` points and
// stretched to the cell; a page of -1 leaves the background.
struct tq_grid_cell {
  int page = -1;
  double bleed = 0;
};

struct tq_grid_layout {
  int columns = 1, rows = 1;
  int cell_width = 1, cell_height = 1;  // pixels
  int gap = 0;                          // pixels between cells and around them
  uint8_t background[3] = {255, 255, 255};
  double dpi = 300;  // the resolution the PNG says it has
};

// The sheet's size in pixels.
int tq_grid_width(const tq_grid_layout &layout);
int tq_grid_height(const tq_grid_layout &layout);

// Writes the sheet to `path` through a temporary name: cell i at column
// i % columns of row i / columns. False after logging for `operation`.
bool tq_write_grid_sheet(const std::string &pdf, int jobs, const tq_grid_layout &layout,
                         const std::vector<tq_grid_cell> &cells, const std::string &path,
                         const char *operation);
