// The model's own operations: PDF versions by name, flags, the files a run
// used, finding templates by id and releasing everything the model owns.
#include "conf.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "id_index.h"
#include "text_defs.h"
#include "attribute_reading.h"
#include "word_widths.h"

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

namespace {

void free_document(void *doc, void *) {
  ydom_del(static_cast<ydom_t *>(doc));
}
void free_deck(void *deck, void *) {
  tq_free_deck(static_cast<tq_deck *>(deck));
}
void free_font(void *font, void *) {
  tq_free_font(static_cast<tq_font *>(font));
}
void free_image(void *image, void *) {
  tq_free_image(static_cast<tq_image *>(image));
}
void free_string(void *text, void *) {
  free(text);
}

bool template_id(void *node, std::string *id) {
  char *text = tq_node_attribute(static_cast<ydom_node_t *>(node), "id");
  if (!text) return false;
  *id = text;
  free(text);
  return true;
}

// A used file's entry is its path.
bool path_of(void *entry, std::string *path) {
  *path = static_cast<const char *>(entry);
  return true;
}

void free_texts(tq_main *main) {
  char *texts[] = {main->author,          main->title,         main->subject,      main->keywords,
                   main->copyright,       main->version,       main->lang,         main->note,
                   main->master_password, main->user_password, main->default_font, main->fallback_fonts};
  for (char *text : texts) free(text);
}

}  // namespace

void tq_free_deck(tq_deck *deck) {
  if (!deck) return;
  free(deck->hidden_odd);
  free(deck->hidden_even);
  yvect_free(&deck->cards, nullptr, nullptr);
  tq_free_deck_data(deck->data);
  free(deck);
}

void tq_free_font(tq_font *font) {
  if (!font) return;
  free(font->id);
  free(font->metrics);
  free(font->outline);
  free(font->file);
  free(font);
}

void tq_free_image(tq_image *image) {
  if (!image) return;
  free(image->id);
  free(image->file);
  free(image->mask);
  free(image->mask_id);
  free(image);
}

// The documents go first: the template and card lists only borrow their
// nodes and are released as plain lists afterwards.
void tq_free_main(tq_main *main) {
  if (!main) return;
  yvect_free(&main->documents, free_document, nullptr);
  yvect_free(&main->decks, free_deck, nullptr);
  yvect_free(&main->fonts, free_font, nullptr);
  yvect_free(&main->images, free_image, nullptr);
  yvect_free(&main->masks, free_image, nullptr);
  yvect_free(&main->templates, nullptr, nullptr);
  yvect_free(&main->include_paths, free_string, nullptr);
  yvect_free(&main->image_paths, free_string, nullptr);
  yvect_free(&main->font_paths, free_string, nullptr);
  yvect_free(&main->text_defs, tq_free_text_def_entry, nullptr);
  tq_id_index_free(&main->template_index);
  tq_id_index_free(&main->text_def_index);
  tq_expr_free(main);
  delete main->card_selection;
  yvect_free(&main->used_files, free_string, nullptr);
  tq_id_index_free(&main->used_file_index);
  tq_word_widths_free(&main->word_widths);
  free_texts(main);
  free(main);
}

void tq_note_used_file(tq_main *main, const char *path) {
  if (!main || !path || !*path) return;
  if (tq_id_index_find(&main->used_file_index, path_of, main->used_files, path, 0) != TQ_ID_NOT_FOUND) return;
  if (!main->used_files) main->used_files = yvect_new();
  char *copy = strdup(path);
  // A path that cannot be kept is only not watched: the run goes on.
  if (!copy || !yvect_append(&main->used_files, copy)) free(copy);
}

ydom_node_t *tq_find_template(tq_main *main, const char *id, uint32_t *from) {
  uint32_t found = tq_id_index_find(&main->template_index, template_id, main->templates, id, *from);
  if (found == TQ_ID_NOT_FOUND) {
    *from = yvect_count(main->templates);
    return nullptr;
  }
  *from = found + 1;
  return static_cast<ydom_node_t *>(main->templates[found]);
}
