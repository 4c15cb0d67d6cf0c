// The model of one run: the deck description as read, the command-line
// overrides laid over it, the decks with their layout, the resources and the
// expression context.
#pragma once

#include <cstdint>

#include "expr_table.h"
#include "measure.h"
#include "ydom.h"
#include "yvect.h"

typedef struct PDF_s PDF;

enum tq_compatibility : int32_t { TQ_PDF_14 = 0, TQ_PDF_13 = 1, TQ_PDF_15 = 2 };
// The PDF versions a deck or the command line may ask for, by name.
struct tq_pdf_version {
  const char *name;  // "1.3", "1.4", "1.5"
  tq_compatibility code;
};
extern const tq_pdf_version tq_pdf_versions[3];
// The code of the version `name`, compared exactly; false for any other text
// (and for none), `*code` then unchanged.
bool tq_pdf_version_code(const char *name, int32_t *code);
// The name of the version of `code`; "1.4" for a code that names none.
const char *tq_pdf_version_name(int32_t code);

enum tq_back_side : int32_t { TQ_BACK_NONE = 0, TQ_BACK_WIDTH = 1, TQ_BACK_HEIGHT = 2 };

struct tq_deck {
  tq_measure paper_width;
  tq_measure paper_height;
  tq_measure margin_width;
  tq_measure margin_height;
  tq_measure card_width;
  tq_measure card_height;
  tq_measure space_width;
  tq_measure space_height;
  int32_t columns;
  int32_t rows;
  char *hidden_odd;
  char *hidden_even;
  yvect_t cards;  // borrowed ydom_node_t of the deck's card elements
  int32_t line;
};

struct tq_font {
  char *id;
  int32_t handle;
  char *metrics;
  char *outline;
};

struct tq_image {
  char *id;
  int32_t handle;
  tq_measure width;
  tq_measure height;
  char *file;
  char *mask;
  int32_t mask_handle;
  char *mask_id;
};

struct tq_main {
  PDF *pdf;
  yvect_t documents;  // owned ydom_t, main file first
  int32_t compatibility;
  char *author;
  char *title;
  char *subject;
  char *keywords;
  char *copyright;
  char *version;
  char *lang;
  char *note;
  char *master_password;
  char *user_password;
  tq_unit default_unit;
  char *default_font;
  yvect_t templates;  // borrowed ydom_node_t
  yvect_t fonts;      // owned tq_font
  yvect_t images;     // owned tq_image
  yvect_t masks;      // owned tq_image
  yvect_t decks;      // owned tq_deck
  int32_t back_side;
  int32_t back_reverse;
  tq_expr_context expr;
  yvect_t include_paths;  // owned strings
  yvect_t image_paths;
  yvect_t font_paths;
  yvect_t text_defs;  // owned tq_text_def
};

// True when a flag attribute's text is "yes" or "true", in any case; false
// for any other text and for none.
bool tq_flag_is_set(const char *text);

void tq_free_deck(tq_deck *deck);
void tq_free_font(tq_font *font);
void tq_free_image(tq_image *image);
// Releases everything the model owns, in the documented order, then the model.
void tq_free_main(tq_main *main);
