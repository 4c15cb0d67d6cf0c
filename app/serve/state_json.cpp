// The preview's state as JSON, field names as the page's script reads them.
#include <nlohmann/json.hpp>

#include "preview_state.h"

namespace {

// Builds one JSON tree from a preview state and writes it as compact text. tq_preview_state_json
// gathers the cards through card_json, and both use this function for their message lists.
// Starting from an explicit array makes an empty list come out as [] and not null.
nlohmann::json messages_json(const std::vector<tq_preview_message> &messages) {
  nlohmann::json list = nlohmann::json::array();
  for (const tq_preview_message &m : messages)
    list.push_back({{"level", m.level}, {"text", m.text}, {"file", m.file}, {"line", m.line}});
  return list;
}

nlohmann::json card_json(const tq_preview_card &card) {
  nlohmann::json row = nlohmann::json::array();
  // Each cell becomes a two-element array, such as ["name","Fox"]. An object keyed by column would
  // sort the columns and merge those with equal names.
  for (const auto &[column, value] : card.row) row.push_back({column, value});
  nlohmann::json json = {{"deck", card.deck},
                         {"index", card.index},
                         {"front", card.front},
                         {"back", card.back},
                         {"templates", card.templates},
                         {"backTemplate", card.back_template},
                         {"row", row},
                         {"messages", messages_json(card.messages)}};
  // The "data" key is left out entirely for a card without a data file, so a reader must test for
  // it before using its fields.
  if (!card.data_file.empty()) json["data"] = {{"file", card.data_file}, {"row", card.data_row}};
  return json;
}

}  // namespace

std::string tq_preview_state_json(const tq_preview_state &state) {
  nlohmann::json cards = nlohmann::json::array();
  for (const tq_preview_card &card : state.cards) cards.push_back(card_json(card));
  nlohmann::json json = {{"version", state.version},
                         {"ok", state.ok},
                         {"deck", state.deck},
                         {"errors", messages_json(state.errors)},
                         {"general", messages_json(state.general)},
                         {"cards", cards},
                         {"pages", state.pages},
                         {"warnings", state.warnings},
                         {"renderMs", state.render_ms}};
  // Texts from the deck may hold bytes that are not UTF-8: they are replaced
  // rather than failing the whole state.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
