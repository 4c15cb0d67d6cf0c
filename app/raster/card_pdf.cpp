// Rendering the pages of a PDF of cards through poppler's page renderer, with
// the anti-aliasing of text and vector art that pdftoppm uses, so that a
// picture shows the pixels a PDF viewer would.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "raster.h"

namespace {

// Poppler's 24-bit BGR format: three bytes a pixel, blue first.
constexpr int kBlue = 0, kGreen = 1, kRed = 2, kBytes = 3;

void copy_pixels(const poppler::image &image, int channels, tq_raster *out) {
  out->width = image.width();
  out->height = image.height();
  out->channels = channels;
  out->pixels.assign(static_cast<size_t>(out->width) * out->height * channels, 255);
  const char *data = image.const_data();
  for (int y = 0; y < out->height; ++y) {
    const auto *from =
        reinterpret_cast<const uint8_t *>(data + static_cast<size_t>(y) * image.bytes_per_row());
    uint8_t *to = out->pixels.data() + static_cast<size_t>(y) * out->width * channels;
    for (int x = 0; x < out->width; ++x, from += kBytes, to += channels) {
      to[0] = from[kRed];
      to[1] = from[kGreen];
      to[2] = from[kBlue];
    }
  }
}

// How much of the pixel whose centre is `dx`, `dy` from a corner's circle
// centre lies inside the circle of `radius`, as an alpha value.
uint8_t corner_alpha(double dx, double dy, double radius) {
  double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) - radius;
  return static_cast<uint8_t>(std::lround(255 * std::clamp(0.5 - outside, 0.0, 1.0)));
}

// Makes the four corners of `raster` (RGBA) transparent outside `radius`.
void round_corners(tq_raster *raster, double radius) {
  int reach = std::min({static_cast<int>(std::ceil(radius)), raster->width / 2, raster->height / 2});
  for (int y = 0; y < reach; ++y) {
    for (int x = 0; x < reach; ++x) {
      double d = radius - 0.5;  // from the pixel's centre to the circle's, on each axis
      uint8_t alpha = corner_alpha(d - x, d - y, radius);
      int xs[2] = {x, raster->width - 1 - x}, ys[2] = {y, raster->height - 1 - y};
      for (int row : ys)
        for (int col : xs) {
          uint8_t &a = raster->pixels[(static_cast<size_t>(row) * raster->width + col) * 4 + 3];
          a = std::min(a, alpha);
        }
    }
  }
}

void quiet_poppler(const std::string &, void *) {}

}  // namespace

struct tq_card_pdf::impl {
  std::unique_ptr<poppler::document> document;
  poppler::page_renderer renderer;
};

tq_card_pdf::tq_card_pdf() : impl_(new impl) {
  // A page poppler cannot render is reported by the run, once, in its own
  // words; poppler's own lines would only repeat it on standard error.
  poppler::set_debug_error_function(quiet_poppler, nullptr);
  impl_->renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  impl_->renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  impl_->renderer.set_image_format(poppler::image::format_bgr24);
}

tq_card_pdf::~tq_card_pdf() {
  delete impl_;
}

bool tq_card_pdf::open(const std::string &path) {
  impl_->document.reset(poppler::document::load_from_file(path));
  return impl_->document && !impl_->document->is_locked();
}

int tq_card_pdf::page_count() const {
  return impl_->document ? impl_->document->pages() : 0;
}

tq_render_area tq_card_pdf::page_area(int page, double dpi, bool trim, double bleed) const {
  tq_render_area area = {dpi, dpi, 0, 0, 0, 0};
  std::unique_ptr<poppler::page> p(impl_->document->create_page(page));
  if (!p) return area;
  poppler::rectf box = p->page_rect(poppler::crop_box);
  double scale = dpi / 72, cut = trim ? bleed : 0;
  area.x = area.y = static_cast<int>(std::lround(cut * scale));
  area.width = static_cast<int>(std::lround((box.width() - 2 * cut) * scale));
  area.height = static_cast<int>(std::lround((box.height() - 2 * cut) * scale));
  return area;
}

tq_render_area tq_card_pdf::fit_area(int page, double bleed, int width, int height) const {
  tq_render_area area = {72, 72, 0, 0, width, height};
  std::unique_ptr<poppler::page> p(impl_->document->create_page(page));
  if (!p) return area;
  poppler::rectf box = p->page_rect(poppler::crop_box);
  double trim_width = box.width() - 2 * bleed, trim_height = box.height() - 2 * bleed;
  if (trim_width <= 0 || trim_height <= 0) return area;
  area.x_dpi = width * 72 / trim_width;
  area.y_dpi = height * 72 / trim_height;
  area.x = static_cast<int>(std::lround(bleed * area.x_dpi / 72));
  area.y = static_cast<int>(std::lround(bleed * area.y_dpi / 72));
  return area;
}

bool tq_card_pdf::render(int page, const tq_render_area &area, double corner_radius, tq_raster *out) const {
  if (!impl_->document || page < 0 || page >= page_count() || area.width <= 0 || area.height <= 0)
    return false;
  std::unique_ptr<poppler::page> p(impl_->document->create_page(page));
  if (!p) return false;
  poppler::image image =
      impl_->renderer.render_page(p.get(), area.x_dpi, area.y_dpi, area.x, area.y, area.width, area.height);
  if (!image.is_valid() || image.width() != area.width || image.height() != area.height) return false;
  bool rounded = corner_radius > 0;
  copy_pixels(image, rounded ? 4 : 3, out);
  if (rounded) round_corners(out, corner_radius);
  return true;
}
