// Turning each `cards` node of the decks into the cards of its data rows,
// once the whole description is read, so that every include search path is
// known when the data files are looked up.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/data.h"
#include "deck_reader.h"
#include "reader_messages.h"
#include "resources.h"

#define YLOG_MODULE_NAME "conf"

namespace {

bool is_cards_element(const ydom_node_t *node) {
  return strcmp(ydom_node_name_ref(node), "cards") == 0;
}

bool has_cards_element(const tq_deck *deck) {
  for (const ydom_node_t *node : deck->cards)
    if (is_cards_element(node)) return true;
  return false;
}

std::string attribute_text(ydom_node_t *element, const char *name, bool *present) {
  char *value = tq_node_attribute(element, name);
  *present = value != nullptr;
  std::string text = value ? value : "";
  free(value);
  return text;
}

// The data file named by `data`, as written or in the include search paths;
// empty after a warning when it is nowhere.
std::string locate(tq_main *main, const std::string &file, tq_location place) {
  if (tq_file_exists(file.c_str())) return file;
  std::string found = file;
  if (!tq_find_in_dirs(main->include_paths, &found)) found.clear();
  if (found.empty()) {
    YLOG_SAY(kOpReadConf, kMsgDataFileNotFound, file.c_str(), tq_location_text(place).c_str());
    // --watch renders again when it is created where it is looked for.
    tq_note_used_file(main, file.c_str());
    if (file.front() != '/')
      for (const std::string &dir : main->include_paths)
        tq_note_used_file(main, tq_join_path(dir, file).c_str());
  }
  return found;
}

// The separator of a CSV file: the `separator` attribute when it is one
// character other than a quote or a line end, else "," after a warning; 0,
// found from the file's header, without the attribute.
char separator_of(ydom_node_t *element, tq_data_format format) {
  if (format == TQ_DATA_TSV) return '\t';
  bool present;
  std::string separator = attribute_text(element, "separator", &present);
  if (!present) return 0;
  if (separator.size() == 1 && separator[0] != '"' && separator[0] != '\n' && separator[0] != '\r')
    return separator[0];
  YLOG_SAY(kOpReadConf, kMsgInvalidSeparator, separator.c_str(), tq_location_text(element).c_str());
  return ',';
}

// The table of one `cards` element, or null after a warning.
std::unique_ptr<tq_data_table> read_table(tq_main *main, ydom_node_t *element) {
  bool present;
  std::string file = attribute_text(element, "data", &present);
  if (file.empty()) {
    YLOG_SAY(kOpReadConf, kMsgCardsWithoutData, tq_location_text(element).c_str());
    return nullptr;
  }
  if (!tq_data_substitute(main, &file, "data", tq_location_of(element), kOpReadConf)) return nullptr;
  bool url = tq_data_is_url(file);
  std::string path = url ? file : locate(main, file, tq_location_of(element));
  if (path.empty()) return nullptr;
  if (!url) tq_note_used_file(main, path.c_str());
  char *format_text = tq_node_attribute(element, "format");
  // Without `format`, a URL's format comes with its download.
  bool format_later = url && !format_text;
  tq_data_format format = format_later ? TQ_DATA_UNKNOWN : tq_data_format_of(path.c_str(), format_text);
  if (format == TQ_DATA_UNKNOWN && !format_later) {
    YLOG_SAY(kOpReadConf, kMsgUnknownDataFormat, format_text ? format_text : path.c_str(),
             tq_location_text(element).c_str());
  }
  free(format_text);
  if (format == TQ_DATA_UNKNOWN && !format_later) return nullptr;
  char *encoding = tq_node_attribute(element, "encoding");
  char *sheet = tq_node_attribute(element, "sheet");
  tq_data_source source{path,
                        format,
                        separator_of(element, format),
                        encoding,
                        sheet,
                        tq_data_current_settings().max_size,
                        tq_location_of(element),
                        tq_flag_is_set(attribute_text(element, "markup", &present).c_str())};
  std::unique_ptr<tq_data_table> table = tq_data_load(source);
  free(encoding);
  free(sheet);
  std::string text_columns = attribute_text(element, "text-columns", &present);
  if (table && present) tq_data_keep_as_text(table.get(), text_columns, tq_location_of(element));
  return table;
}

void expand_deck(tq_main *main, tq_deck *deck) {
  std::vector<ydom_node_t *> cards;
  deck->data = std::make_unique<tq_deck_data>();
  for (ydom_node_t *node : deck->cards) {
    if (is_cards_element(node)) {
      std::unique_ptr<tq_data_table> table = read_table(main, node);
      if (table) tq_data_add_cards(main, deck, node, std::move(table), &cards);
    } else {
      cards.push_back(node);
      deck->data->cards.push_back(tq_data_card{tq_data_card::kNoTable, 0, 0});
    }
  }
  deck->cards = std::move(cards);
}

}  // namespace

void tq_expand_data_cards(tq_main *main) {
  for (const std::unique_ptr<tq_deck> &deck : main->decks)
    if (has_cards_element(deck.get())) expand_deck(main, deck.get());
}
