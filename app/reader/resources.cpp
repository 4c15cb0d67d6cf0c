// Resource declarations: the search directories of fonts, images and
// includes, the font, image and mask records, and finding an included file.
#include "resources.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/draw.h"
#include "reader_messages.h"
#include "ymalloc.h"

#define YLOG_MODULE_NAME "conf"

namespace {

bool is_path_separator(char c) {
  return c == ';' || c == ',';
}

// Appends every directory of `text` to the model's `list`. Runs of
// separators, and separators at either end, give no empty directory; nothing
// is trimmed. Messages name `operation`.
void split_paths(tq_main *main, std::vector<std::string> tq_main::*list, const char *text,
                 const char *operation) {
  if (!main) {
    YLOG_SAY(operation, kMsgNoMainStructure);
    return;
  }
  if (!text) return;
  const char *cursor = text;
  while (*cursor) {
    while (is_path_separator(*cursor)) ++cursor;
    size_t length = 0;
    while (cursor[length] && !is_path_separator(cursor[length])) ++length;
    if (length == 0) break;
    (main->*list).emplace_back(cursor, length);
    cursor += length;
  }
}

// Looks for both font files in the same directory of `font_paths`, and
// rewrites both names when it finds them.
bool locate_font_files(const tq_main *main, tq_font *font) {
  if (tq_file_exists(font->outline->c_str()) && tq_file_exists(font->metrics->c_str())) return true;
  for (const std::string &dir : main->font_paths) {
    std::string outline = tq_join_path(dir, *font->outline);
    std::string metrics = tq_join_path(dir, *font->metrics);
    if (tq_file_exists(outline.c_str()) && tq_file_exists(metrics.c_str())) {
      font->outline = std::move(outline);
      font->metrics = std::move(metrics);
      return true;
    }
  }
  return false;
}

// Looks for the file as written, then in `dirs`.
bool locate_file(const std::vector<std::string> &dirs, std::string *file) {
  return tq_file_exists(file->c_str()) || tq_find_in_dirs(dirs, file);
}

// Reads the face number of a collection: digits only, 0 when absent.
bool read_face_index(ydom_node_t *element, int32_t *index) {
  char *text = tq_node_attribute(element, "index");
  bool valid = true;
  *index = 0;
  if (text) {
    char *end = nullptr;
    long value = strtol(text, &end, 10);
    valid = *text >= '0' && *text <= '9' && *end == '\0' && value <= 65535;
    if (valid)
      *index = static_cast<int32_t>(value);
    else
      YLOG_SAY(kOpImportFont, kMsgBadFontIndex, text, tq_location_text(element).c_str());
  }
  free(text);
  return valid;
}

// A TrueType/OpenType font declared with `file` (and `index` for a face
// of a collection), looked up like the Type 1 files.
void import_font_file(tq_main *main, std::unique_ptr<tq_font> font, ydom_node_t *element) {
  if (font->outline || font->metrics) {
    YLOG_SAY(kOpImportFont, kMsgFontFileAndOutline, font->id ? font->id->c_str() : "",
             tq_location_text(element).c_str());
  } else if (!font->id || font->id->empty() || font->file->empty()) {
    YLOG_SAY(kOpImportFont, kMsgEmptyFont, tq_location_text(element).c_str());
  } else if (read_face_index(element, &font->index)) {
    if (locate_file(main->font_paths, &*font->file)) {
      main->fonts.push_back(std::move(font));
      return;
    }
    YLOG_SAY(kOpImportFont, kMsgFontFileNotFound, font->file->c_str());
  }
}

}  // namespace

bool tq_file_exists(const char *path) {
  struct stat status;
  return path && stat(path, &status) == 0;
}

bool tq_is_regular_file(const char *path) {
  struct stat status;
  return path && stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

std::string tq_join_path(const std::string &dir, const std::string &file) {
  return dir + '/' + file;
}

bool tq_find_in_dirs(const std::vector<std::string> &dirs, std::string *name) {
  for (const std::string &dir : dirs) {
    std::string joined = tq_join_path(dir, *name);
    if (tq_file_exists(joined.c_str())) {
      *name = std::move(joined);
      return true;
    }
  }
  return false;
}

void tq_add_font_paths(tq_main *main, const char *text) {
  split_paths(main, &tq_main::font_paths, text, kOpAddFontPaths);
}

void tq_add_image_paths(tq_main *main, const char *text) {
  split_paths(main, &tq_main::image_paths, text, kOpAddImagePaths);
}

void tq_add_include_paths(tq_main *main, const char *text) {
  split_paths(main, &tq_main::include_paths, text, kOpAddIncludePaths);
}

void tq_import_font(tq_main *main, ydom_node_t *element) {
  auto font = std::make_unique<tq_font>();
  font->id = tq_node_optional_attribute(element, "id");
  font->outline = tq_node_optional_attribute(element, "outline");
  font->metrics = tq_node_optional_attribute(element, "metrics");
  font->file = tq_node_optional_attribute(element, "file");
  font->faces[0] = tq_node_optional_attribute(element, "bold");
  font->faces[1] = tq_node_optional_attribute(element, "italic");
  font->faces[2] = tq_node_optional_attribute(element, "bold-italic");
  font->fallback = tq_node_optional_attribute(element, "fallback");
  font->place = tq_location_of(element);
  font->handle = -1;
  if (font->file) {
    import_font_file(main, std::move(font), element);
    return;
  }
  // An empty id counts as none: the PDF layer refuses a font without a name.
  if (!font->id || font->id->empty() || !font->outline || !font->metrics) {
    YLOG_SAY(kOpImportFont, kMsgEmptyFont, tq_location_text(element).c_str());
    return;
  }
  // The PDF layer registers font files as "id=file": an id holding "=" would
  // be cut there, or refused.
  if (font->id->find('=') != std::string::npos) {
    YLOG_SAY(kOpImportFont, kMsgInvalidFontId, font->id->c_str(), tq_location_text(element).c_str());
    return;
  }
  if (!locate_font_files(main, font.get())) {
    YLOG_SAY(kOpImportFont, kMsgFontFilesNotFound, font->outline->c_str(), font->metrics->c_str());
    return;
  }
  main->fonts.push_back(std::move(font));
}

void tq_import_image(tq_main *main, ydom_node_t *element, int is_mask) {
  auto image = std::make_unique<tq_image>();
  image->id = tq_node_optional_attribute(element, "id");
  image->file = tq_node_optional_attribute(element, "file");
  image->handle = -1;
  image->mask_handle = -1;
  if (!image->id || !image->file) {
    if (is_mask)
      YLOG_SAY(kOpImportImage, kMsgEmptyMask, tq_location_text(element).c_str());
    else
      YLOG_SAY(kOpImportImage, kMsgEmptyImage, tq_location_text(element).c_str());
    return;
  }
  if (!is_mask) {
    image->mask = tq_node_optional_attribute(element, "mask");
    image->mask_id = tq_node_optional_attribute(element, "mask-id");
    char *width = tq_node_attribute(element, "width");
    char *height = tq_node_attribute(element, "height");
    image->width = tq_measure_parse(width, main->default_unit);
    image->height = tq_measure_parse(height, main->default_unit);
    free(width);
    free(height);
    image->page = tq_read_page_number(element);
  }
  if (!locate_file(main->image_paths, &*image->file)) {
    YLOG_SAY(kOpImportImage, kMsgImageFileNotFound, image->file->c_str());
    return;
  }
  (is_mask ? main->masks : main->images).push_back(std::move(image));
}
