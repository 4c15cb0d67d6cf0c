// Decks from data: CSV, TSV and JSON files read into tables of cells, the
// cell kinds, the `cards` element that stands for one card per data row, the
// variables a row gives its cards, and `$Name` values in attributes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

enum tq_data_format { TQ_DATA_CSV, TQ_DATA_TSV, TQ_DATA_JSON, TQ_DATA_XLSX, TQ_DATA_ODS, TQ_DATA_UNKNOWN };

// Cell kinds: a plain number is a scalar, a number with a unit (12mm) a
// measure, "#rrggbb" a colour, anything else (the empty text too) a string.
// Blanks around a number or colour are ignored; a string keeps them.
tq_data_cell tq_data_read_cell(std::string_view text);
// A cell that is a text whatever it looks like: a quoted CSV cell, a JSON
// string, a cell of a `text-columns` column.
tq_data_cell tq_data_text_cell(std::string_view text);
// Stores `cell` as the variable `name`; a number or length keeps the text it
// was written with. TQ_OK, or the set operation's failure.
ystatus tq_data_set_variable(tq_main *main, const char *name, const tq_data_cell &cell);
// True for a name the evaluator reads after "$": ASCII letters, digits, "_".
bool tq_data_is_variable_name(std::string_view name);
// Splits "NAME=VALUE" at its first "="; false when there is none or NAME is
// not a variable name.
bool tq_data_split_definition(std::string_view text, std::string_view *name, std::string_view *value);
// Sets the variable of a "NAME=VALUE" text with the cell kind rules; false,
// with nothing set, for a text tq_data_split_definition refuses.
bool tq_data_define(tq_main *main, std::string_view text);
// The variable a column or -D value named `name` is kept in: its name, or
// for a built-in variable's name the key only var("name") reads, so that
// the built-in is never replaced.
std::string tq_data_variable_key(std::string_view name);

// Readers of the bytes of a data file into `table` (whose `file` names it in
// messages). Bad rows are reported with their line and skipped. False, after
// a warning, when the file gives no table at all.
bool tq_data_read_delimited(std::string_view bytes, char separator, tq_data_table *table);
bool tq_data_read_json(std::string_view bytes, tq_data_table *table);

// The format named by `format` (csv, tsv, json, xlsx or ods in any case)
// or, when it is null, by the extension of `path`.
tq_data_format tq_data_format_of(const char *path, const char *format);

// True for a `data` text that is a URL rather than a file: one that starts
// with a scheme and "://", or with "file:".
bool tq_data_is_url(std::string_view text);

// What a `cards` element asks to read, from its attributes.
struct tq_data_source {
  std::string path;       // the data file as found
  tq_data_format format;  // never TQ_DATA_UNKNOWN
  char separator;         // of CSV; 0 finds it from the header line
  const char *encoding;   // of CSV, TSV and JSON; null: UTF-8, or windows-1252 when not UTF-8
  const char *sheet;      // of a workbook, by name or 1-based position; null: the first
  uint64_t max_size;      // bytes a file may hold once read (unpacked, for a workbook)
  tq_location place;      // of the `cards` element, for messages
  bool markup = false;    // styled runs of workbook cells become markup
};
// The limit of tq_data_source::max_size when the command line sets none.
inline constexpr uint64_t kDataDefaultMaxSize = 200ull * 1000 * 1000;

// How data sources are read in this process, from the command line: the
// limit of tq_data_source::max_size and, for URLs, whether only the cache
// is used. Set once before the deck is read.
struct tq_data_settings {
  uint64_t max_size = kDataDefaultMaxSize;
  bool offline = false;
};
void tq_data_configure(const tq_data_settings &settings);
const tq_data_settings &tq_data_current_settings();
// How many URLs this process has read (fetched or taken from the cache), so
// that a watch knows to read them again from time to time.
uint64_t tq_data_url_reads();
// Reads `source` into a table; null after a warning naming the element's
// place when it cannot be read or gives no table.
std::unique_ptr<tq_data_table> tq_data_load(const tq_data_source &source);

// An attribute value or template item written `$Name` becomes the text of
// the variable Name; any other text stays as it is. False, after a warning
// naming `attribute` and `place` under `operation`, when Name is not set.
bool tq_data_substitute(tq_main *main, std::string *text, const char *attribute, tq_location place,
                        const char *operation);
// The text of a value: a string's own text, a number or length as it was
// written in its cell, other numbers without trailing zeros, measures with
// their unit, colours as "#rrggbb".
std::string tq_data_value_text(const tq_expr_value &value);

// Makes every cell of the columns named in `columns` (separated by commas)
// a text, whatever it looks like; a name the table lacks is reported with
// the `cards` element's `place`.
void tq_data_keep_as_text(tq_data_table *table, std::string_view columns, tq_location place);
// Appends to `deck` one card per row of `table` for which the `cards`
// element's `when` holds, and copy, as `element`
// (the `cards` node) in the deck's card list. `copies` is evaluated for each
// row with the row's variables set, which are put back as they were after.
void tq_data_add_cards(tq_main *main, tq_deck *deck, ydom_node_t *element,
                       std::unique_ptr<tq_data_table> table, std::vector<ydom_node_t *> *cards);
// For card `index` (0-based) of the deck made from a data row: true, with
// the file it was read from and the row's number there; false for a card of
// a `card` element.
bool tq_data_card_origin(const tq_deck *deck, int64_t index, std::string *file, int *row);
// Sets ROW, COPY and the column variables of card `index` (0-based) of the
// deck; nothing for a card that comes from a `card` element.
void tq_data_enter_card(tq_main *main, const tq_deck *deck, int64_t index);
// True when the card being drawn (the deck's card CARD_INDEX) comes from a
// data row of a `cards` element.
bool tq_data_drawing_row_card(const tq_main *main, const tq_deck *deck);
// For messages about a cell: "file F, row R, column C" when the card being
// drawn comes from a data row that has the column `column`, else empty.
std::string tq_data_cell_origin(const tq_main *main, const tq_deck *deck, std::string_view column);
// The same for an attribute's text: the cell of the first "$Name" in `text`
// that is a column of the row of the card being drawn, else empty.
std::string tq_data_cell_origin_in(const tq_main *main, const tq_deck *deck, std::string_view text);
