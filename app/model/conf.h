// The model of one run: the deck description as read, the command-line
// overrides laid over it, the decks with their layout, the resources and the
// expression context.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "card_selection.h"
#include "deck_data.h"
#include "deck_layout.h"
#include "expr_table.h"
#include "id_index.h"
#include "measure.h"
#include "node_location.h"
#include "owned_text.h"
#include "word_widths.h"
#include "ydom.h"

typedef struct PDF_s PDF;
struct tq_progress_listener;
struct tq_text_def;
struct tq_preflight;

// Releases a document the model owns.
struct tq_document_release {
  void operator()(ydom_t *doc) const { ydom_del(doc); }
};
using tq_document = std::unique_ptr<ydom_t, tq_document_release>;

// 1.7 writes AES-256 encryption; the others RC4 (40-bit for 1.3, 128-bit).
enum tq_compatibility : int32_t { TQ_PDF_14 = 0, TQ_PDF_13 = 1, TQ_PDF_15 = 2, TQ_PDF_17 = 3 };
// The PDF versions a deck or the command line may ask for, by name.
struct tq_pdf_version {
  const char *name;  // "1.3", "1.4", "1.5", "1.7"
  tq_compatibility code;
};
extern const tq_pdf_version tq_pdf_versions[4];
// The code of the version `name`, compared exactly; false for any other text
// (and for none), `*code` then unchanged.
bool tq_pdf_version_code(const char *name, int32_t *code);
// The name of the version of `code`; "1.4" for a code that names none.
const char *tq_pdf_version_name(int32_t code);

// TQ_BACK_FOLD: no back pages; each sheet holds fronts on one half and
// their backs on the other, for printers without duplex.
enum tq_back_side : int32_t { TQ_BACK_NONE = 0, TQ_BACK_WIDTH = 1, TQ_BACK_HEIGHT = 2, TQ_BACK_FOLD = 3 };

// TQ_MARKS_SILHOUETTE and TQ_MARKS_CRICUT: no cut marks; the front pages
// carry the registration marks a cutting machine reads before it cuts.
enum tq_mark_style : int32_t {
  TQ_MARKS_MARGIN = 0,
  TQ_MARKS_CORNERS = 1,
  TQ_MARKS_NONE = 2,
  TQ_MARKS_SILHOUETTE = 3,
  TQ_MARKS_CRICUT = 4
};

// How the cut marks of a deck are drawn. A length without its `has_` flag
// takes the value the margins give it; the colour is black unless set.
struct tq_marks {
  int32_t style;
  bool has_length, has_distance, has_width, has_color;
  tq_measure length;    // of one mark
  tq_measure distance;  // from the card's trim line to the mark's near end
  tq_measure width;     // line width
  double red, green, blue;
  bool skip_backs;  // no marks on back pages
  bool four_marks;  // Silhouette: a fourth mark at the bottom right
};

struct tq_deck {
  tq_measure paper_width;
  tq_measure paper_height;
  tq_measure margin_width;
  tq_measure margin_height;
  tq_measure card_width;
  tq_measure card_height;
  tq_measure space_width;
  tq_measure space_height;
  int32_t columns;              // cards per row, set with `layout`
  int32_t rows;                 // rows per page
  tq_optional_text hidden_odd;  // band colours of the `hidden` element; absent when not given
  tq_optional_text hidden_even;
  std::vector<ydom_node_t *> cards;  // borrowed: the deck's card elements
  tq_location place;                 // of the `deck` element, for messages
  tq_measure bleed;                  // art beyond the trim line on every side; 0 for none
  bool per_card;                     // one card per page, the page being the card and its bleed
  tq_marks marks;
  bool centred;       // the grid of cards centred on the sheet
  tq_measure radius;  // the corners of the cut outline; 0 for square ones
  // How far inside the trim the print-shop check wants every text.
  tq_measure safe = {TQ_MILLIMETER, 3};
  // Null unless the deck has `cards` elements. Each of their cards is the
  // `cards` node in `cards` above, with its row here.
  std::unique_ptr<tq_deck_data> data;
  // Where everything lands on the deck's pages, in points; with `columns`
  // and `rows`, set by tq_compute_cols_rows. The lengths above stay as the
  // deck and the command line gave them.
  tq_deck_layout layout;
  std::string lang;  // the deck's hyphenation language, or empty
};

struct tq_font {
  tq_optional_text id;
  int32_t handle;
  tq_optional_text metrics;
  tq_optional_text outline;
  tq_optional_text file;  // a TrueType/OpenType file (declared with `file`), else absent
  int32_t index;          // the face of a collection file
  // The ids of the family's other faces (`bold`, `italic`, `bold-italic`),
  // absent when not declared; and the faces already warned about.
  tq_optional_text faces[3];
  uint8_t warned_faces;
  // The font's own `fallback` list (ids separated by commas or blanks),
  // tried before the deck-wide one; and where the font is declared.
  tq_optional_text fallback;
  tq_location place;
};

struct tq_image {
  tq_optional_text id;
  int32_t handle;
  tq_measure width;
  tq_measure height;
  tq_optional_text file;
  tq_optional_text mask;
  int32_t mask_handle;
  tq_optional_text mask_id;
  int32_t page;  // the page of a PDF file, from 1; 0 for the first
};

// An icon of the `icons` table: a key that texts name and a declared image.
struct tq_icon {
  std::string key;
  std::string image;  // a declared image id
};

// The `icons` table: the icons and how they sit in a line of text, as
// written (`size` in em or a length, `baseline` in em or a length; empty
// for the defaults).
struct tq_icon_table {
  std::vector<tq_icon> icons;
  std::string size;
  std::string baseline;
};

// The pictures a deck asks for beside its PDF (`output` and `tts` at its top
// level); the command line's own options win over them.
struct tq_deck_pictures {
  std::string png_dir;     // `png`: one PNG per card face; empty when not asked
  std::string tts_dir;     // `tts`: Tabletop Simulator sheets and deck.json
  std::string sheet_file;  // `sheet`: every front on one contact sheet
  // `<tts hidden="back"/>`: the deck's back is the card shown for hidden
  // cards, so no sheet keeps a cell for one.
  bool tts_back_hidden = false;
  // `<tts hidden="TEMPLATE-ID"/>`: the template drawn as a card fills the
  // hidden cell of every sheet; empty for the back. `tts_place` is where
  // `tts` stands.
  std::string tts_hidden_template;
  tq_location tts_place;
  bool any() const { return !png_dir.empty() || !tts_dir.empty() || !sheet_file.empty(); }
};

struct tq_main {
  PDF *pdf;
  std::vector<tq_document> documents;  // main file first
  int32_t compatibility;
  tq_optional_text author;
  tq_optional_text title;
  tq_optional_text subject;
  tq_optional_text keywords;
  tq_optional_text copyright;
  tq_optional_text version;
  tq_optional_text lang;
  tq_optional_text note;
  tq_optional_text master_password;
  tq_optional_text user_password;
  tq_unit default_unit;
  tq_optional_text default_font;
  std::vector<ydom_node_t *> templates;  // borrowed
  std::vector<std::unique_ptr<tq_font>> fonts;
  std::vector<std::unique_ptr<tq_image>> images;
  std::vector<std::unique_ptr<tq_image>> masks;
  std::vector<std::unique_ptr<tq_deck>> decks;
  int32_t back_side;
  int32_t back_reverse;
  tq_measure back_offset_x;  // moves everything on back pages, after mirroring
  tq_measure back_offset_y;
  tq_expr_context expr;
  std::vector<std::string> include_paths;
  std::vector<std::string> image_paths;
  std::vector<std::string> font_paths;
  std::vector<std::unique_ptr<tq_text_def>> text_defs;
  tq_optional_text fallback_fonts;  // the `fallback` list of `fonts`: font ids tried for missing characters
  // Indexes of `templates` and `text_defs` by id, made at the first lookup
  // (tq_find_template, tq_find_text_def).
  tq_id_index_ptr template_index;
  tq_id_index_ptr text_def_index;
  std::unique_ptr<tq_card_selection> card_selection;  // null: every card is drawn
  // Every file the run read (deck description, includes, data, fonts,
  // images and masks), each path once, in the order first used.
  std::vector<std::string> used_files;
  tq_id_index_ptr used_file_index;  // finds a path in `used_files` without a scan
  tq_progress_listener *progress;   // borrowed; null when nobody follows the pages as they are drawn
  tq_word_widths_ptr word_widths;   // the widths text areas measured, made at the first one
  tq_icon_table icons;              // the icons inline texts name
  int64_t text_overflows = 0;       // texts cut because they did not fit their box; --strict fails on them
  // Measures a text written with inline markup for strwidth(): set by the
  // document while it is written (markup is read by the drawing room); false
  // when the text holds no markup, which is then measured as plain text.
  bool (*markup_width)(tq_main *main, const char *font, double size, const char *text,
                       double *width) = nullptr;
  std::string text_lang;  // the `lang` of `fonts`: the hyphenation language of texts and decks without one
  // Raster images drawn at fewer dots per inch are reported (`min-dpi` of
  // `images`, --min-dpi); 0 checks nothing. Each image and size is reported
  // once: the keys of those reported.
  double min_dpi = 0;
  std::set<std::string> low_resolution_reported;
  // An image file named by a data row may lie anywhere (--allow-any-path);
  // otherwise only in the deck's folder and the image search paths.
  bool allow_any_path = false;
  // The standard fonts are embedded too, from their URW faces (`embed-fonts`
  // of `pdf`, --embed-fonts), as print services ask.
  bool embed_fonts = false;
  tq_deck_pictures deck_pictures;
  // A template drawn alone as a card on a last page of its own, after every
  // deck (the hidden card of Tabletop Simulator sheets); empty for none.
  // The document sets `hidden_card_page` to that page, from 0.
  std::string hidden_card_template;
  int64_t hidden_card_page = -1;
  // The print-shop check of this run (preflight.h); null when nothing is checked.
  std::unique_ptr<tq_preflight> preflight;

  tq_main() = default;
  tq_main(const tq_main &) = delete;
  tq_main &operator=(const tq_main &) = delete;
  ~tq_main();
};

// True when a flag attribute's text is "yes" or "true", in any case; false
// for any other text and for none.
bool tq_flag_is_set(const char *text);

// Adds `path` to the model's `used_files` unless it is there already: the
// one place where the files a run reads are gathered, so that a watch can
// render again when one of them changes.
void tq_note_used_file(tq_main *main, const char *path);
// The name, as the model holds it, of the file the run read or will read
// (data, fonts, images, masks, and what `used_files` lists) that is the file
// at `path`, by device and inode; null when `path` is none of them or does
// not exist. An output at that path would replace one of the run's inputs.
const char *tq_input_at(const tq_main *main, const char *path);
// True when `path` names something that exists but is not a regular file (a
// directory, a FIFO, a device): reading it as an input would fail, block the
// run or never end, so the readers refuse it by name.
bool tq_is_special_file(const char *path);

// Releases everything the model owns, in the documented order, then the model
// (made with new).
void tq_free_main(tq_main *main);

// The next template, from position *from of `templates` on, whose id equals
// `id`, or null; *from is left just past the one returned. Starting from 0 and
// calling again gives every template of that id in document order.
ydom_node_t *tq_find_template(tq_main *main, const char *id, uint32_t *from);
