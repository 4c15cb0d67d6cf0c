// Placing an image on a card. A file named on the element becomes a
// temporary image record that is loaded for this drawing and closed again
// after it, also when the element is then rejected.
#include "image.h"

#include <cstring>
#include <memory>
#include <string>

#include "data/data.h"
#include "draw_messages.h"
#include "drawers.h"
#include "drawing.h"
#include "image_loading.h"
#include "pdflib.h"
#include "ymalloc.h"

namespace {

// A temporary image record, released with its texts. Its PDF image is closed by
// the drawer, not here: a destructor may run while an error of the PDF layer
// unwinds, and must not call that layer again. When it does unwind, the
// document is abandoned with the image in it.
using temporary_image = std::unique_ptr<tq_image>;

// Reads the attribute `name` into `value`; a value written $Name takes the
// text of that variable. False, after a warning, when it is not set.
bool named_attribute(tq_main *main, const ydom_node_t *element, const char *name, tq_optional_text *value) {
  *value = tq_node_optional_attribute(element, name);
  if (!*value || (*value)->c_str()[0] != '$') return true;
  return tq_data_substitute(main, &**value, name, ydom_node_line(element), kOpPutImage);
}

// The record for the element's `file`, `mask` and `mask-id`, sized by its
// `width` and `height` read as plain lengths, and loaded as an image. Null
// when a variable these name is not set.
temporary_image load_temporary_image(tq_main *main, const ydom_node_t *element) {
  auto image = std::make_unique<tq_image>();
  if (!named_attribute(main, element, tq_attr::file, &image->file) ||
      !named_attribute(main, element, tq_attr::mask, &image->mask) ||
      !named_attribute(main, element, tq_attr::mask_id, &image->mask_id)) {
    image.reset();
    return image;
  }
  tq_owned_text width(tq_node_attribute(element, tq_attr::width));
  tq_owned_text height(tq_node_attribute(element, tq_attr::height));
  image->handle = -1;
  image->mask_handle = -1;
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
  tq_attribute_text entire(element, tq_attr::entire);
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

// Places `image` as the element says; false, after its message, when the
// element is not drawn.
bool place_element(const tq_drawing &drawing, const tq_image *image, tq_measure x, tq_measure y) {
  if (!image || !tq_has_required(drawing)) {
    tq_log_empty_declaration(drawing, kMsgEmptyDeclaration, "image");
    return false;
  }
  double p[kTqMostGeometry], width, height;
  if (!tq_eval_geometry(drawing, p)) return false;
  if (!box_size(drawing, tq_attr::width, image->width, &width)) return false;
  if (!box_size(drawing, tq_attr::height, image->height, &height)) return false;
  // An image that failed to load was reported by its loader; placing it
  // would be an error of the PDF layer that ends the whole document.
  if (image->handle < 0) {
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgImageNotPlaced, drawing.line());
    return false;
  }
  place_image(drawing, *image, tq_measure_convert(x, TQ_POINT) + p[0], tq_measure_convert(y, TQ_POINT) + p[1],
              width, height);
  return true;
}

}  // namespace

tq_image *tq_find_image(tq_main *main, const char *id) {
  if (!main || !id) return nullptr;
  for (const std::unique_ptr<tq_image> &image : main->images)
    if (image->id && *image->id == id) return image.get();
  return nullptr;
}

bool tq_put_image(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_IMAGE)};
  if (!tq_has_attributes(element, {tq_attr::file, tq_attr::width, tq_attr::height})) {
    tq_optional_text id;
    if (!named_attribute(main, element, tq_attr::id, &id)) return false;
    return place_element(drawing, tq_find_image(main, tq_c_str(id)), x, y);
  }
  temporary_image temporary = load_temporary_image(main, element);
  if (!temporary) return false;
  bool placed = place_element(drawing, temporary.get(), x, y);
  tq_close_image(main, temporary.get());
  return placed;
}
