// Placing an image on a card. A file named on the element becomes a
// temporary image record that is loaded for this drawing and closed again on
// every way out, also when the element is then rejected.
#include "image.h"

#include <cstring>
#include <memory>
#include <string>

#include "data/data.h"
#include "drawers.h"
#include "drawing.h"
#include "image_loading.h"
#include "pdflib.h"
#include "ylog.h"
#include "ymalloc.h"

#define YLOG_MODULE_NAME "card"

namespace {

// Closes and releases a temporary image. Closing may meet a PDF layer that
// is already failing; that error must not escape a destructor.
struct temporary_image_closer {
  tq_main *main;
  void operator()(tq_image *image) const {
    try {
      tq_close_image(main, image);
    } catch (const pdf_error &) {
    }
    tq_free_image(image);
  }
};

using temporary_image = std::unique_ptr<tq_image, temporary_image_closer>;

char *copy_of(const char *text) {
  return text ? strdup(text) : nullptr;
}

// Reads the attribute `name` into `value`; a value written $Name takes the
// text of that variable. False, after a warning, when it is not set.
bool named_attribute(tq_main *main, const ydom_node_t *element, const char *name, tq_owned_text *value) {
  value->reset(tq_node_attribute(element, name));
  if (!*value || value->get()[0] != '$') return true;
  std::string text = value->get();
  if (!tq_data_substitute(main, &text, name, element->line, "tq_put_image")) return false;
  value->reset(strdup(text.c_str()));
  return true;
}

// The record for the element's `file`, `mask` and `mask-id`, sized by its
// `width` and `height` read as plain lengths, and loaded as an image. Null
// when a variable these name is not set.
temporary_image load_temporary_image(tq_main *main, const ydom_node_t *element) {
  temporary_image image(static_cast<tq_image *>(malloc0(sizeof(tq_image))), temporary_image_closer{main});
  if (!image) return image;
  tq_owned_text file, mask, mask_id;
  if (!named_attribute(main, element, "file", &file) || !named_attribute(main, element, "mask", &mask) ||
      !named_attribute(main, element, "mask-id", &mask_id)) {
    tq_free_image(image.release());
    return image;
  }
  tq_owned_text width(tq_node_attribute(element, "width"));
  tq_owned_text height(tq_node_attribute(element, "height"));
  image->handle = -1;
  image->mask_handle = -1;
  image->file = copy_of(file.get());
  image->mask = copy_of(mask.get());
  image->mask_id = copy_of(mask_id.get());
  image->width = tq_measure_parse(width.get(), main->default_unit);
  image->height = tq_measure_parse(height.get(), main->default_unit);
  tq_load_image(main, image.get(), 0);
  return image;
}

// A box size: the element's own when it has the attribute, else the image's.
bool box_size(const tq_drawing &drawing, const char *name, tq_measure own, double *points) {
  if (!tq_has_attributes(drawing.element, {name})) {
    *points = tq_measure_convert(own, TQ_POINT);
    return true;
  }
  if (tq_eval_length(drawing, name, drawing.unit(), points)) return true;
  tq_log_expression_error(drawing, name);
  return false;
}

const char *fit_method(const ydom_node_t *element) {
  tq_owned_text entire(tq_node_attribute(element, "entire"));
  return tq_flag_is_set(entire.get()) ? "entire" : "meet";
}

void place_image(const tq_drawing &drawing, const tq_image &image, double x, double y, double width,
                 double height) {
  PDF *pdf = drawing.main->pdf;
  PDF_save(pdf);
  tq_frame frame = tq_apply_rotation(drawing, x, y);
  pdf_optlist options;
  options.numbers("boxsize", {width, height})
      .number("position", 0)
      .keyword("fitmethod", fit_method(drawing.element));
  PDF_fit_image(pdf, image.handle, frame.x(x), frame.y(y), options.c_str());
  PDF_restore(pdf);
}

}  // namespace

tq_image *tq_find_image(tq_main *main, const char *id) {
  if (!main || !id) return nullptr;
  for (uint32_t i = 0; i < yvect_count(main->images); ++i) {
    tq_image *image = static_cast<tq_image *>(main->images[i]);
    if (image->id && strcmp(image->id, id) == 0) return image;
  }
  return nullptr;
}

int tq_put_image(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  temporary_image temporary(nullptr, temporary_image_closer{main});
  const tq_image *image = nullptr;
  if (tq_has_attributes(element, {"file", "width", "height"})) {
    temporary = load_temporary_image(main, element);
    if (!temporary) return 0;
    image = temporary.get();
  } else {
    tq_owned_text id;
    if (!named_attribute(main, element, "id", &id)) return 0;
    image = tq_find_image(main, id.get());
  }
  if (!image || !tq_has_attributes(element, {"x", "y"})) {
    tq_log_empty_declaration(drawing, YLOG_WARN, "image");
    return 0;
  }
  double p[2], width, height;
  if (!tq_eval_geometry(drawing, {"x", "y"}, p)) return 0;
  if (!box_size(drawing, "width", image->width, &width)) return 0;
  if (!box_size(drawing, "height", image->height, &height)) return 0;
  // An image that failed to load was reported by its loader; placing it
  // would be an error of the PDF layer that ends the whole document.
  if (image->handle < 0) {
    YLOG_IN(drawing.module, drawing.drawer, WARN, "Image not loaded, not placed [line %d].", drawing.line());
    return 0;
  }
  place_image(drawing, *image, tq_measure_convert(x, TQ_POINT) + p[0], tq_measure_convert(y, TQ_POINT) + p[1],
              width, height);
  return 1;
}
