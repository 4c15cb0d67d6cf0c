// SVG to a one-page PDF in memory through librsvg and Cairo.
#include "svg_render.h"

#include <cairo-pdf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>

namespace {

// CSS pixels per point: SVG lengths are in pixels of 1/96 inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;

struct gobject_release {
  void operator()(void *object) const { g_object_unref(object); }
};
using owned_handle = std::unique_ptr<RsvgHandle, gobject_release>;
using owned_stream = std::unique_ptr<GInputStream, gobject_release>;

struct surface_release {
  void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct context_release {
  void operator()(cairo_t *cairo) const { cairo_destroy(cairo); }
};

cairo_status_t append_to_string(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Reads the SVG with no base file: librsvg then resolves no reference to
// another file or URL, only data: URLs inside the SVG itself. The default
// flags keep libxml2's limits on entity expansion and nesting.
owned_handle read_svg(const std::string &bytes, std::string &error) {
  owned_stream stream(
      g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
  GError *failure = nullptr;
  owned_handle handle(
      rsvg_handle_new_from_stream_sync(stream.get(), nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &failure));
  if (!handle) {
    error = failure && failure->message ? failure->message : "cannot read SVG";
    if (failure) g_error_free(failure);
  }
  return handle;
}

// The SVG's size in pixels: its width and height, or else its viewBox.
bool natural_size(RsvgHandle *handle, double *width, double *height, std::string &error) {
  rsvg_handle_set_dpi(handle, 96);
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, width, height)) {
    gboolean has_viewbox = FALSE;
    RsvgRectangle viewbox;
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
    if (!has_viewbox) {
      error = "SVG has neither a size nor a viewBox";
      return false;
    }
    *width = viewbox.width, *height = viewbox.height;
  }
  if (!(*width > 0) || !(*height > 0) || !(*width < 1e9) || !(*height < 1e9)) {
    error = "SVG has no usable size";
    return false;
  }
  return true;
}

}  // namespace

bool pdf_svg_render(const std::string &bytes, pdf_svg_page &out, std::string &error) {
  if (bytes.size() > pdf_svg_max_bytes) {
    error = "SVG larger than " + std::to_string(pdf_svg_max_bytes >> 20) + " MiB";
    return false;
  }
  owned_handle handle = read_svg(bytes, error);
  double pixels_w, pixels_h;
  if (!handle || !natural_size(handle.get(), &pixels_w, &pixels_h, error)) return false;
  out.width = pixels_w * kPointsPerPixel;
  out.height = pixels_h * kPointsPerPixel;
  double scale = std::min(1.0, pdf_svg_max_side / std::max(out.width, out.height));
  double page_w = out.width * scale, page_h = out.height * scale;

  out.pdf.clear();
  std::unique_ptr<cairo_surface_t, surface_release> surface(
      cairo_pdf_surface_create_for_stream(append_to_string, &out.pdf, page_w, page_h));
  std::unique_ptr<cairo_t, context_release> cairo(cairo_create(surface.get()));
  cairo_scale(cairo.get(), kPointsPerPixel * scale, kPointsPerPixel * scale);
  RsvgRectangle viewport = {0, 0, pixels_w, pixels_h};
  GError *failure = nullptr;
  bool drawn = rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &failure);
  if (!drawn) {
    error = failure && failure->message ? failure->message : "cannot draw SVG";
    if (failure) g_error_free(failure);
  }
  cairo.reset();
  cairo_surface_finish(surface.get());
  if (drawn && cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(surface.get()));
    drawn = false;
  }
  if (!drawn) out.pdf.clear();
  return drawn;
}
