// The print-shop check's look at the bleed: each card face of the written PDF
// rendered at a low resolution, and the outer strip of its bleed on every
// side compared with the strip of the card just inside the trim.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "raster.h"
#include "raster_messages.h"

#define YLOG_MODULE_NAME "raster"

namespace {

// A pixel at least this light in every channel counts as paper.
constexpr uint8_t kPaperLevel = 245;
// The outer strip is "nearly all paper" from this share of its pixels on,
// and the trim strip beside it holds art from this share of its pixels on.
constexpr double kBlankShare = 0.95;
constexpr double kArtShare = 0.5;
// The bleed is rendered this many pixels wide at least, between the
// resolutions below.
constexpr double kBleedPixels = 4, kLeastDpi = 36, kMostDpi = 300;

// A rectangle of pixels: [x0, x1) by [y0, y1), rows from the top.
struct pixel_rect {
  int x0, y0, x1, y1;
};

double paper_share(const tq_raster &raster, const pixel_rect &rect) {
  int64_t pixels = 0, paper = 0;
  for (int y = std::max(rect.y0, 0); y < std::min(rect.y1, raster.height); ++y)
    for (int x = std::max(rect.x0, 0); x < std::min(rect.x1, raster.width); ++x) {
      const uint8_t *p = &raster.pixels[(static_cast<size_t>(y) * raster.width + x) * raster.channels];
      ++pixels;
      if (p[0] >= kPaperLevel && p[1] >= kPaperLevel && p[2] >= kPaperLevel) ++paper;
    }
  return pixels > 0 ? static_cast<double>(paper) / static_cast<double>(pixels) : 1;
}

// The sides of a face rendered with `bleed` pixels of bleed around its trim
// whose bleed stays blank while the card beside it is printed, as the card
// shows them ("left, top"); a face turned on its page has its sides swapped.
std::string short_edges(const tq_raster &r, int bleed, bool turned) {
  int strip = std::max(1, bleed / 2), w = r.width, h = r.height;
  int in = bleed + 1;  // the first pixel wholly inside the trim
  struct edge {
    const char *name, *turned_name;
    pixel_rect outer, inner;
  };
  const edge edges[] = {
      {"left", "right", {0, bleed, strip, h - bleed}, {in, bleed, in + strip, h - bleed}},
      {"right", "left", {w - strip, bleed, w, h - bleed}, {w - in - strip, bleed, w - in, h - bleed}},
      {"top", "bottom", {bleed, 0, w - bleed, strip}, {bleed, in, w - bleed, in + strip}},
      {"bottom", "top", {bleed, h - strip, w - bleed, h}, {bleed, h - in - strip, w - bleed, h - in}},
  };
  std::string sides;
  for (const edge &e : edges) {
    if (paper_share(r, e.outer) < kBlankShare || 1 - paper_share(r, e.inner) < kArtShare) continue;
    if (!sides.empty()) sides += ", ";
    sides += turned ? e.turned_name : e.name;
  }
  return sides;
}

// The face's trim and bleed on its page, at a resolution that gives the
// bleed a few pixels.
tq_render_area face_area(const tq_preflight_face &face, int *bleed_pixels) {
  double dpi = std::clamp(kBleedPixels * 72 / face.bleed, kLeastDpi, kMostDpi), scale = dpi / 72;
  const tq_box &trim = face.trim;
  tq_render_area area = {dpi, dpi, 0, 0, 0, 0};
  area.x = static_cast<int>(std::lround((trim.x - face.bleed) * scale));
  area.y = static_cast<int>(std::lround((face.page_height - trim.y - trim.height - face.bleed) * scale));
  area.width = static_cast<int>(std::lround((trim.width + 2 * face.bleed) * scale));
  area.height = static_cast<int>(std::lround((trim.height + 2 * face.bleed) * scale));
  *bleed_pixels = static_cast<int>(std::lround(face.bleed * scale));
  return area;
}

}  // namespace

bool tq_check_bleed_edges(const std::string &pdf_path, tq_preflight *check, int jobs) {
  const std::vector<tq_preflight_face> &faces = check->faces;
  std::vector<std::string> found(faces.size());
  bool rendered = tq_render_in_parallel(pdf_path, jobs, faces.size(), kOpCheckBleedEdges,
                                        [&](const tq_card_pdf &pdf, size_t i, tq_picture_error *error) {
                                          int bleed = 0;
                                          tq_render_area area = face_area(faces[i], &bleed);
                                          tq_raster raster;
                                          if (!pdf.render(faces[i].page, area, 0, &raster)) {
                                            error->page = faces[i].page;
                                            return false;
                                          }
                                          found[i] = short_edges(raster, bleed, faces[i].turned);
                                          return true;
                                        });
  for (size_t i = 0; i < faces.size(); ++i)
    if (!found[i].empty()) tq_preflight_note(&check->short_art, faces[i], found[i], 0, 0);
  return rendered;
}
