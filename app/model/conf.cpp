// The model's own operations: PDF versions by name, flags, the files a run
// used, finding templates by id and releasing everything the model owns.
#include "conf.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "attribute_reading.h"
#include "preflight.h"
#include "text_defs.h"

const tq_pdf_version tq_pdf_versions[4] = {
    {"1.3", TQ_PDF_13}, {"1.4", TQ_PDF_14}, {"1.5", TQ_PDF_15}, {"1.7", TQ_PDF_17}};

bool tq_pdf_version_code(const char *name, int32_t *code) {
  for (const tq_pdf_version &version : tq_pdf_versions) {
    if (name && strcmp(name, version.name) == 0) {
      *code = version.code;
      return true;
    }
  }
  return false;
}

const char *tq_pdf_version_name(int32_t code) {
  for (const tq_pdf_version &version : tq_pdf_versions)
    if (version.code == code) return version.name;
  return "1.4";
}

bool tq_flag_is_set(const char *text) {
  return text && (strcasecmp(text, "yes") == 0 || strcasecmp(text, "true") == 0);
}

// Defined here, where the text definitions it releases are complete.
tq_main::~tq_main() = default;

// The documents go first: the template and card lists only borrow their
// nodes and are released as plain lists afterwards.
void tq_free_main(tq_main *main) {
  if (!main) return;
  main->documents.clear();
  delete main;
}

void tq_note_used_file(tq_main *main, const char *path) {
  if (!main || !path || !*path) return;
  const std::vector<std::string> &files = main->used_files;
  auto path_of = [&files](uint32_t i) { return tq_optional_text(files[i]); };
  if (tq_id_index_find(&main->used_file_index, files.size(), path_of, path, 0) != TQ_ID_NOT_FOUND) return;
  main->used_files.emplace_back(path);
}

namespace {

// True when `path` names the file of `status`.
bool is_same_file(const char *path, const struct stat &status) {
  struct stat other;
  return path && *path && stat(path, &other) == 0 && other.st_dev == status.st_dev &&
         other.st_ino == status.st_ino;
}

}  // namespace

const char *tq_input_at(const tq_main *main, const char *path) {
  struct stat status;
  if (!path || stat(path, &status) != 0) return nullptr;
  for (const std::string &file : main->used_files)
    if (is_same_file(file.c_str(), status)) return file.c_str();
  for (const auto &font : main->fonts)
    for (const tq_optional_text *file : {&font->metrics, &font->outline, &font->file})
      if (is_same_file(tq_c_str(*file), status)) return tq_c_str(*file);
  for (const auto *list : {&main->images, &main->masks})
    for (const auto &image : *list)
      for (const tq_optional_text *file : {&image->file, &image->mask})
        if (is_same_file(tq_c_str(*file), status)) return tq_c_str(*file);
  return nullptr;
}

bool tq_is_special_file(const char *path) {
  struct stat status;
  return path && stat(path, &status) == 0 && !S_ISREG(status.st_mode);
}

ydom_node_t *tq_find_template(tq_main *main, const char *id, uint32_t *from) {
  const std::vector<ydom_node_t *> &templates = main->templates;
  auto template_id = [&templates](uint32_t i) { return tq_node_optional_attribute(templates[i], "id"); };
  uint32_t found = tq_id_index_find(&main->template_index, templates.size(), template_id, id, *from);
  if (found == TQ_ID_NOT_FOUND) {
    *from = static_cast<uint32_t>(templates.size());
    return nullptr;
  }
  *from = found + 1;
  return templates[found];
}
