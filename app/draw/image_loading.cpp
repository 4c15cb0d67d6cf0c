// Declared and inline images and masks loaded into and closed in the PDF
// document.
#include "image_loading.h"

#include <strings.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw_messages.h"
#include "pdflib.h"

#define YLOG_MODULE_NAME "document"

// Every loading message is reported under the operation callers know,
// tq_load_image.

namespace {

bool ends_with_nocase(const char *text, const char *ending) {
  size_t length = strlen(text), ending_length = strlen(ending);
  return length >= ending_length && strcasecmp(text + length - ending_length, ending) == 0;
}

// The image type named by the file's ending, or null.
const char *image_type(const char *file) {
  if (ends_with_nocase(file, ".jpg") || ends_with_nocase(file, ".jpeg")) return "jpeg";
  if (ends_with_nocase(file, ".gif")) return "gif";
  if (ends_with_nocase(file, ".png")) return "png";
  if (ends_with_nocase(file, ".svg")) return "svg";
  if (ends_with_nocase(file, ".pdf")) return "pdf";
  return nullptr;
}

bool is_vector(const char *type) {
  return strcmp(type, "svg") == 0 || strcmp(type, "pdf") == 0;
}

// Vector art: its page, and its colour when it is recoloured.
std::string vector_options(const tq_image &image, const tq_expr_color *rgb) {
  pdf_optlist options;
  if (image.page > 1) options.number("page", image.page);
  if (rgb) options.numbers("recolor", {rgb->red, rgb->green, rgb->blue});
  return options.str();
}

// Why the PDF layer could not load `file`: its message without the file's
// name, which the log line gives already, and without a closing full stop
// or line feed.
std::string load_failure(PDF *pdf, const char *file) {
  std::string reason = PDF_get_errmsg(pdf);
  std::string prefix = std::string("Image '") + file + "': ";
  if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

// Vector art is loaded with its options and, when it fails, reported with
// the reason librsvg or QPDF gives.
int load_vector(tq_main *main, const tq_image &image, const char *type, const tq_expr_color *rgb) {
  const char *file = tq_c_str(image.file);
  tq_note_used_file(main, file);
  std::string options = vector_options(image, rgb);
  int handle = PDF_load_image(main->pdf, type, file, 0, options.c_str());
  if (handle == -1) YLOG_SAY(kOpLoadImage, kMsgArtNotOpened, file, load_failure(main->pdf, file).c_str());
  return handle;
}

ystatus load_mask(tq_main *main, tq_image *mask, const char *type) {
  if (strcmp(type, "png") != 0) {
    YLOG_SAY(kOpLoadImage, kMsgMaskNotPng, mask->file->c_str());
    return TQ_EINVAL;
  }
  tq_note_used_file(main, mask->file->c_str());
  mask->handle = PDF_load_image(main->pdf, "png", mask->file->c_str(), 0, "mask");
  if (mask->handle == -1) {
    YLOG_SAY(kOpLoadImage, kMsgMaskNotOpened, mask->file->c_str());
    return TQ_NOTHING;
  }
  return TQ_OK;
}

// A directory, FIFO or device would fail, block or never end as a picture:
// it is refused by name.
bool is_regular_or_absent(const char *file) {
  if (!tq_is_special_file(file)) return true;
  YLOG_SAY(kOpLoadImage, kMsgImageNotRegular, file);
  return false;
}

const tq_image *find_loaded_mask(const tq_main *main, const char *id) {
  for (const std::unique_ptr<tq_image> &mask : main->masks) {
    if (mask->id && strcasecmp(mask->id->c_str(), id) == 0 && mask->handle != -1) return mask.get();
  }
  return nullptr;
}

// The option list that applies the image's mask: its own mask file first,
// then the declared mask it names; empty when it has none. A mask file that
// fails to load is reported: the image would otherwise go unmasked unsaid.
std::string mask_option(tq_main *main, tq_image *image) {
  if (image->mask && is_regular_or_absent(image->mask->c_str())) {
    const char *file = image->mask->c_str();
    tq_note_used_file(main, file);
    image->mask_handle = PDF_load_image(main->pdf, "png", file, 0, "mask");
    if (image->mask_handle != -1) return "masked " + std::to_string(image->mask_handle);
    YLOG_SAY(kOpLoadImage, kMsgMaskNotOpened, file);
  } else {
    image->mask_handle = -1;
  }
  if (image->mask_id) {
    const tq_image *mask = find_loaded_mask(main, image->mask_id->c_str());
    if (mask) return "masked " + std::to_string(mask->handle);
    YLOG_SAY(kOpLoadImage, kMsgMaskNotFound, image->mask_id->c_str());
  }
  return std::string();
}

ystatus load_picture(tq_main *main, tq_image *image, const char *type) {
  if (is_vector(type)) {
    image->mask_handle = -1;
    image->handle = load_vector(main, *image, type, nullptr);
    return image->handle == -1 ? TQ_NOTHING : TQ_OK;
  }
  std::string options = mask_option(main, image);
  const char *file = image->file->c_str();
  tq_note_used_file(main, file);
  image->handle = PDF_load_image(main->pdf, type, file, 0, options.c_str());
  if (image->handle == -1) {
    YLOG_SAY(kOpLoadImage, kMsgImageNotOpened, file);
    return TQ_NOTHING;
  }
  return TQ_OK;
}

// Loads every entry of `list`; the result is that of the first failure.
ystatus load_all(tq_main *main, const std::vector<std::unique_ptr<tq_image>> &list, int is_mask) {
  ystatus result = TQ_OK;
  for (const std::unique_ptr<tq_image> &image : list) {
    ystatus status = tq_load_image(main, image.get(), is_mask);
    if (status != TQ_OK && result == TQ_OK) result = status;
  }
  return result;
}

}  // namespace

ystatus tq_load_image(tq_main *main, tq_image *image, int is_mask) {
  if (!image) return TQ_OK;
  const char *type = image->file ? image_type(image->file->c_str()) : nullptr;
  if (!type) {
    YLOG_SAY(kOpLoadImage, kMsgUnknownImageType, image->file ? image->file->c_str() : "");
    return TQ_NOTHING;
  }
  if (!is_regular_or_absent(image->file->c_str())) return TQ_NOTHING;
  return is_mask ? load_mask(main, image, type) : load_picture(main, image, type);
}

ystatus tq_load_images(tq_main *main) {
  // Masks first, so that images can name them. A failure does not stop the
  // others: each one that fails has already said why.
  ystatus masks = load_all(main, main->masks, 1);
  ystatus images = load_all(main, main->images, 0);
  return masks != TQ_OK ? masks : images;
}

int32_t tq_read_page_number(const ydom_node_t *element) {
  tq_attribute_text text(element, "page");
  if (!text.get()) return 0;
  char *end = nullptr;
  long page = strtol(text.get(), &end, 10);
  if (end != text.get() && *end == '\0' && page >= 1 && page <= INT32_MAX) return static_cast<int32_t>(page);
  YLOG_SAY(kOpLoadImage, kMsgBadPage, text.get(), tq_location_text(element).c_str());
  return 1;
}

int tq_load_recolored_image(tq_main *main, const tq_image *image, const tq_expr_color &rgb) {
  const char *type = image->file ? image_type(image->file->c_str()) : nullptr;
  if (!type || !is_vector(type)) return -1;
  return load_vector(main, *image, type, &rgb);
}

void tq_close_image(tq_main *main, tq_image *image) {
  if (!image) return;
  if (image->handle != -1) PDF_close_image(main->pdf, image->handle);
  if (image->mask && image->mask_handle != -1) PDF_close_image(main->pdf, image->mask_handle);
  image->handle = -1;
  image->mask_handle = -1;
}

void tq_close_images(tq_main *main) {
  for (const std::unique_ptr<tq_image> &image : main->images) tq_close_image(main, image.get());
}
