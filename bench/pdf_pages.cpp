// Throughput of the PDF layer: 1000 pages of 35 shapes and 20 text lines
// each, written through the PDF_* operations. Prints pages per second; run it
// under /usr/bin/time -v for the peak memory.
//   pdf_pages [output.pdf] [pages]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "pdflib.h"

namespace {

// Nine cards of a 3 x 3 sheet, each with a rounded frame, shapes and text.
void draw_card(PDF *p, int font, int gstate, double x, double y, int index) {
  const double w = 180, h = 250, r = 10;
  PDF_save(p);
  PDF_setcolor(p, "stroke", "rgb", 0.1, 0.1, 0.1, 0);
  PDF_setlinewidth(p, 1.5);
  PDF_arc(p, x + r, y + r, r, 180, 270);
  PDF_arc(p, x + w - r, y + r, r, 270, 0);
  PDF_arc(p, x + w - r, y + h - r, r, 0, 90);
  PDF_arc(p, x + r, y + h - r, r, 90, 180);
  PDF_closepath(p);
  PDF_stroke(p);
  PDF_restore(p);
  for (int i = 0; i < 2; ++i) {  // two filled shapes with transparency
    PDF_save(p);
    PDF_set_gstate(p, gstate);
    PDF_setcolor(p, "fill", "rgb", 0.2 * i, 0.5, 0.8, 0);
    PDF_circle(p, x + 40 + 50 * i, y + 200, 15);
    PDF_fill(p);
    PDF_restore(p);
  }
  PDF_save(p);
  PDF_setcolor(p, "fillstroke", "rgb", 0, 0, 0, 0);
  PDF_setfont(p, font, 9);
  PDF_set_value(p, "leading", 11);
  char line[96];
  std::snprintf(line, sizeof line, "Card %d: draw two cards, then discard one of them.", index);
  PDF_show_boxed(p, line, x + 10, y + 100, w - 20, 40, "left", "");
  PDF_fit_textline(p, "Cost 3", 0, x + 10, y + 20, "");
  PDF_restore(p);
}

void draw_page(PDF *p, int font, int gstate, int page) {
  PDF_begin_page_ext(p, 595.2756, 841.8898,
                     "artbox {0 0 595.2756 841.8898} bleedbox {0 0 595.2756 841.8898} "
                     "cropbox {0 0 595.2756 841.8898} trimbox {0 0 595.2756 841.8898}");
  PDF_setcolor(p, "stroke", "rgb", 0, 0, 0, 0);
  for (int i = 0; i < 8; ++i) {  // cut marks
    PDF_moveto(p, 20 + 70 * i, 0);
    PDF_lineto(p, 20 + 70 * i, 10);
    PDF_stroke(p);
  }
  for (int card = 0; card < 9; ++card)
    draw_card(p, font, gstate, 20 + 190 * (card % 3), 20 + 260 * (card / 3), page * 9 + card);
  PDF_fit_textline(p, "Page footer", 0, 20, 5, "");
  PDF_end_page_ext(p, "");
}

}  // namespace

int main(int argc, char **argv) {
  std::string path = argc > 1 ? argv[1] : "bench_pages.pdf";
  int pages = argc > 2 ? std::atoi(argv[2]) : 1000;
  PDF *p = PDF_new();
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpu_start = std::clock();
  try {
    if (PDF_begin_document(p, path.c_str(), 0, "compatibility 1.4") < 0) {
      std::fprintf(stderr, "cannot create %s\n", path.c_str());
      return 1;
    }
    int font = PDF_load_font(p, "Helvetica", 0, "host", "");
    int gstate = PDF_create_gstate(p, "opacityfill 0.5 opacitystroke 0.5");
    for (int page = 0; page < pages; ++page) {
      PDF_setfont(p, font, 8);
      draw_page(p, font, gstate, page);
    }
    PDF_end_document(p, "");
  } catch (const pdf_error &error) {
    std::fprintf(stderr, "[%d] %s: %s\n", error.errnum, error.apiname.c_str(), error.message.c_str());
    PDF_delete(p);
    return 1;
  }
  PDF_delete(p);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  // Both figures: the wall clock counts time lost to other processes on a
  // shared machine, the processor time does not.
  std::printf("%d pages in %.3f s wall (%.0f pages/s), %.3f s cpu (%.0f pages/s)\n", pages, seconds,
              pages / seconds, cpu_seconds, pages / cpu_seconds);
  return 0;
}
