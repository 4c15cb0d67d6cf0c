// Placing an image on a card. A file named on the element becomes a
// temporary image record that is loaded for this drawing and closed again
// after it, also when the element is then rejected. The image fits its box
// as `fit` says, vector art may be recoloured, and a raster image drawn
// below the run's minimum resolution is reported.
#include "image.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The cell of the card's data row that an attribute written `$Name` takes
// its text from ("file F, row R, column C"), or empty when it is not one.
std::string cell_of(const tq_main *main, const tq_deck *deck, const ydom_node_t *element, const char *name) {
  tq_attribute_text written(element, name);
  const char *text = written.get();
  if (!text || text[0] != '$') return "";
  return tq_data_cell_origin(main, deck, text + 1);
}

// True when the relative `path` never climbs above the folder it is read
// from: no absolute path, no ".." past its start.
bool stays_below_its_folder(std::string_view path) {
  if (!path.empty() && path.front() == '/') return false;
  int depth = 0;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      depth++;
    }
  }
  return true;
}

// Reads the attribute `name` into `value`; a value written $Name takes the
// text of that variable. False, after a warning, when it is not set, or when
// it is a file from the card's data row that would leave the deck's folder
// and image paths without --allow-any-path: a data file must not make the
// PDF carry any file of the machine.
bool named_attribute(tq_main *main, const tq_deck *deck, const ydom_node_t *element, const char *name,
                     tq_optional_text *value) {
  *value = tq_node_optional_attribute(element, name);
  if (!*value || (*value)->c_str()[0] != '$') return true;
  if (!tq_data_substitute(main, &**value, name, tq_location_of(element), kOpPutImage)) return false;
  bool is_file = strcmp(name, tq_attr::file) == 0 || strcmp(name, tq_attr::mask) == 0;
  if (!is_file || main->allow_any_path || stays_below_its_folder(**value)) return true;
  std::string cell = cell_of(main, deck, element, name);
  if (cell.empty()) return true;
  YLOG_SAY_IN(tq_kind(TQ_KIND_IMAGE).module, kOpPutImage, kMsgPathLeavesDeck, (*value)->c_str(), cell.c_str(),
              tq_location_text(element).c_str());
  return false;
}

// The record for the element's `file`, `mask` and `mask-id`, sized by its
// `width` and `height` read as plain lengths, and loaded as an image. Null
// when a variable these name is not set.
temporary_image load_temporary_image(tq_main *main, const tq_deck *deck, const ydom_node_t *element) {
  auto image = std::make_unique<tq_image>();
  if (!named_attribute(main, deck, element, tq_attr::file, &image->file) ||
      !named_attribute(main, deck, element, tq_attr::mask, &image->mask) ||
      !named_attribute(main, deck, element, tq_attr::mask_id, &image->mask_id)) {
    image.reset();
    return image;
  }
  tq_owned_text width(tq_node_attribute(element, tq_attr::width));
  tq_owned_text height(tq_node_attribute(element, tq_attr::height));
  image->handle = -1;
  image->mask_handle = -1;
  image->width = tq_measure_parse(width.get(), main->default_unit);
  image->height = tq_measure_parse(height.get(), main->default_unit);
  image->page = tq_read_page_number(element);
  tq_load_image(main, image.get(), 0);
  return image;
}

// Says that no image has the id `id` that the card's data row gave, naming
// the cell and the closest declared id.
void report_unknown_image_from_cell(const tq_drawing &drawing, const std::string &id,
                                    const std::string &cell) {
  std::vector<const char *> ids;
  for (const std::unique_ptr<tq_image> &image : drawing.main->images)
    if (image->id) ids.push_back(image->id->c_str());
  const char *meant = tq_closest_name(id.c_str(), ids);
  std::string detail = cell;
  if (meant) detail.append("; did you mean '").append(meant).append("'?");
  YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgNoImageFromCell, id.c_str(), detail.c_str(),
              drawing.place().c_str());
}

bool is_vector_art(PDF *pdf, int handle) {
  return handle >= 0 && PDF_info_image(pdf, handle, "isvector", "") != 0;
}

// A box size: the element's own when it has the attribute, else the image's;
// vector art declared without a size has its natural size (`natural`:
// "imagewidth" or "imageheight").
bool box_size(const tq_drawing &drawing, const tq_image &image, const char *name, const char *natural,
              tq_measure own, double *points) {
  if (!tq_has_attributes(drawing.element, {name})) {
    *points = tq_measure_convert(own, TQ_POINT);
    if (*points == 0 && is_vector_art(drawing.main->pdf, image.handle))
      *points = PDF_info_image(drawing.main->pdf, image.handle, natural, "");
    return true;
  }
  if (tq_eval_length(drawing, name, drawing.unit(), points)) return true;
  tq_log_expression_error(drawing, name);
  return false;
}

// How the image fills its box: the fit method of the PDF layer and where in
// the box the image lies, in percent (0 lower left, 100 upper right).
struct image_fit {
  const char *method;
  double position[2];
};

// `fit`: "cover" (slice: covers the box, clipped to it, centred), "contain"
// (meet: inside the box) or "fill" (entire: stretched); without it, `entire`
// chooses as it always has.
image_fit fit_method(const tq_drawing &drawing) {
  tq_attribute_text entire(drawing.element, tq_attr::entire);
  image_fit fit = {tq_flag_is_set(entire.get()) ? "entire" : "meet", {0, 0}};
  tq_attribute_text text(drawing.element, tq_attr::fit);
  if (!text.get()) return fit;
  if (strcasecmp(text.get(), "cover") == 0)
    fit = {"slice", {50, 50}};
  else if (strcasecmp(text.get(), "contain") == 0)
    fit.method = "meet";
  else if (strcasecmp(text.get(), "fill") == 0)
    fit.method = "entire";
  else
    tq_log_expression_error(drawing, tq_attr::fit);
  return fit;
}

// `focus-x` and `focus-y`, from 0 (left, bottom) to 1 (right, top): the part
// of the image that stays in the box.
void apply_focus(const tq_drawing &drawing, image_fit *fit) {
  const char *names[2] = {tq_attr::focus_x, tq_attr::focus_y};
  for (int i = 0; i < 2; ++i) {
    if (!tq_has_attributes(drawing.element, {names[i]})) continue;
    double focus;
    if (tq_eval_number(drawing, names[i], &focus) && focus >= 0 && focus <= 1)
      fit->position[i] = focus * 100;
    else
      tq_log_expression_error(drawing, names[i]);
  }
}

void place_image(const tq_drawing &drawing, int handle, const image_fit &fit, double x, double y,
                 double width, double height) {
  PDF *pdf = drawing.main->pdf;
  PDF_save(pdf);
  tq_frame frame = tq_apply_rotation(drawing, x, y);
  pdf_optlist options;
  options.numbers("boxsize", {width, height});
  if (fit.position[0] == 0 && fit.position[1] == 0)
    options.number("position", 0);
  else
    options.numbers("position", {fit.position[0], fit.position[1]});
  options.keyword("fitmethod", fit.method);
  PDF_fit_image(pdf, handle, frame.x(x), frame.y(y), options.c_str());
  PDF_restore(pdf);
}

double scalar_variable(const tq_main *main, const char *name) {
  const tq_expr_value *value = tq_expr_find_var(main, name, strlen(name));
  return value && value->kind == TQ_EXPR_SCALAR ? value->scalar : 0;
}

// Reports a raster image that prints below the run's minimum resolution,
// once per image and size. Its resolution is that of its coarser axis once
// fitted into the box. On a face the print-shop check covers, the least is
// the print resolution unless the run sets its own, and the image joins the
// check's block instead of a line of its own.
void check_resolution(const tq_drawing &drawing, const tq_image &image, const image_fit &fit, double width,
                      double height) {
  tq_main *main = drawing.main;
  const tq_preflight *check = tq_preflight_checking(main);
  double least = main->min_dpi > 0 ? main->min_dpi : check ? kTqPrintDpi : 0;
  if (!(least > 0) || is_vector_art(main->pdf, image.handle)) return;
  double pixels_w = PDF_info_image(main->pdf, image.handle, "imagewidth", "");
  double pixels_h = PDF_info_image(main->pdf, image.handle, "imageheight", "");
  double scale_x = width / pixels_w, scale_y = height / pixels_h;  // points per pixel
  if (strcmp(fit.method, "meet") == 0)
    scale_x = scale_y = std::fmin(scale_x, scale_y);
  else if (strcmp(fit.method, "slice") == 0)
    scale_x = scale_y = std::fmax(scale_x, scale_y);
  double scale = std::fmax(scale_x, scale_y);
  if (!(scale > 0)) return;
  double dpi = 72 / scale;
  if (dpi >= least) return;
  if (check) {
    tq_preflight_note(&main->preflight->low_images, check->face, tq_c_str(image.file), dpi, least);
    return;
  }
  char key[64];
  snprintf(key, sizeof key, "\n%.2fx%.2f", width, height);
  if (!main->low_resolution_reported.insert(tq_c_str(image.file) + std::string(key)).second) return;
  YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgLowResolution, tq_c_str(image.file),
              static_cast<int>(dpi), static_cast<int>(scalar_variable(main, "CARD_INDEX")),
              static_cast<int>(scalar_variable(main, "DECK_INDEX")), drawing.place().c_str());
}

// The handle to place: the image's own, or with a usable `color` the vector
// art loaded again in that colour (*recolored then set). A raster image
// keeps its colours, with a warning.
int handle_to_place(const tq_drawing &drawing, const tq_image &image, bool *recolored) {
  *recolored = false;
  if (!tq_has_attributes(drawing.element, {tq_attr::color})) return image.handle;
  tq_expr_color color;
  if (!tq_eval_color(drawing, tq_attr::color, &color)) {
    tq_log_expression_error(drawing, tq_attr::color);
    return image.handle;
  }
  if (!is_vector_art(drawing.main->pdf, image.handle)) {
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgRasterNotRecolored, drawing.place().c_str());
    return image.handle;
  }
  int handle = tq_load_recolored_image(drawing.main, &image, color);
  if (handle < 0) return image.handle;
  *recolored = true;
  return handle;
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
  if (!box_size(drawing, *image, tq_attr::width, "imagewidth", image->width, &width)) return false;
  if (!box_size(drawing, *image, tq_attr::height, "imageheight", image->height, &height)) return false;
  // An image that failed to load was reported by its loader; placing it
  // would be an error of the PDF layer that ends the whole document.
  if (image->handle < 0) {
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgImageNotPlaced, drawing.place().c_str());
    return false;
  }
  image_fit fit = fit_method(drawing);
  apply_focus(drawing, &fit);
  check_resolution(drawing, *image, fit, width, height);
  bool recolored;
  int handle = handle_to_place(drawing, *image, &recolored);
  place_image(drawing, handle, fit, tq_measure_convert(x, TQ_POINT) + p[0],
              tq_measure_convert(y, TQ_POINT) + p[1], width, height);
  if (recolored) PDF_close_image(drawing.main->pdf, handle);
  return true;
}

}  // namespace

tq_image *tq_find_image(tq_main *main, const char *id) {
  if (!main || !id) return nullptr;
  for (const std::unique_ptr<tq_image> &image : main->images)
    if (image->id && *image->id == id) return image.get();
  return nullptr;
}

bool tq_draw_image_box(tq_main *main, const tq_image *image, double x, double y, double width,
                       double height) {
  if (!main || !image || image->handle < 0 || !(width > 0) || !(height > 0)) return false;
  pdf_optlist options;
  options.numbers("boxsize", {width, height}).numbers("position", {50, 50}).keyword("fitmethod", "meet");
  PDF_fit_image(main->pdf, image->handle, x, y, options.c_str());
  return true;
}

bool tq_put_image(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                  tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_IMAGE), deck};
  if (!tq_has_attributes(element, {tq_attr::file, tq_attr::width, tq_attr::height})) {
    tq_optional_text id;
    if (!named_attribute(main, deck, element, tq_attr::id, &id)) return false;
    const tq_image *image = tq_find_image(main, tq_c_str(id));
    std::string cell = image || !id ? "" : cell_of(main, deck, element, tq_attr::id);
    if (cell.empty()) return place_element(drawing, image, x, y);
    report_unknown_image_from_cell(drawing, *id, cell);
    return false;
  }
  temporary_image temporary = load_temporary_image(main, deck, element);
  if (!temporary) return false;
  bool placed = place_element(drawing, temporary.get(), x, y);
  tq_close_image(main, temporary.get());
  return placed;
}
