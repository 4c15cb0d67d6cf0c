// Tabletop Simulator decks: sheets of up to 10 × 7 cells whose last cell is
// the card shown for hidden cards, the back as one picture or, when the
// cards' backs differ, sheets of backs, and deck.json, the saved object that
// loads them as one deck.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "grid_sheet.h"
#include "picture_folder.h"
#include "picture_outputs.h"
#include "raster.h"
#include "raster_messages.h"

#define YLOG_MODULE_NAME "raster"

namespace {

using json = nlohmann::ordered_json;

// Tabletop Simulator reads sheets of at most 10 × 7 cells and 4096 pixels on
// a side; the last cell of a sheet is the hidden card, unless the deck says
// its back is hidden.
constexpr int kMaxColumns = 10, kMaxRows = 7, kMaxSide = 4096;

// The cards a sheet holds, and the cells a sheet of `count` cards has.
int cards_per_sheet(bool back_hidden) {
  return kMaxColumns * kMaxRows - (back_hidden ? 0 : 1);
}
int cells_of(int count, bool back_hidden) {
  return count + (back_hidden ? 0 : 1);
}
// The back of a deck without backs.
constexpr uint8_t kPlainBack[3] = {0x3a, 0x3a, 0x3a};

struct tts_card {
  const tq_card_face *front;
  const tq_card_face *back;  // null when the deck has no backs
};

// The grid of a sheet of `cells` cells, with cells as large as --dpi gives
// but the sheet within 4096 pixels a side.
tq_grid_layout sheet_layout(int cells, const tq_card_face &first, double dpi) {
  tq_grid_layout layout;
  layout.columns = std::min(kMaxColumns, cells);
  layout.rows = (cells + layout.columns - 1) / layout.columns;
  double width = first.width - 2 * first.bleed, height = first.height - 2 * first.bleed;
  double scale = std::min({dpi / 72, kMaxSide / (layout.columns * width), kMaxSide / (layout.rows * height)});
  layout.cell_width = std::max(1, static_cast<int>(std::floor(width * scale)));
  layout.cell_height = std::max(1, static_cast<int>(std::floor(height * scale)));
  layout.dpi = scale * 72;
  return layout;
}

tq_grid_cell cell_of(const tq_card_face *face) {
  return face ? tq_grid_cell{face->page, face->bleed} : tq_grid_cell{};
}

// The cells of one sheet: the cards' fronts (or backs) in order, then the
// hidden cell last unless the back is hidden: `hidden` when it shows a page,
// else the sheet's first back.
std::vector<tq_grid_cell> sheet_cells(const std::vector<tts_card> &cards, size_t first, int count,
                                      const tq_grid_layout &layout, bool backs, bool back_hidden,
                                      const tq_grid_cell &hidden) {
  std::vector<tq_grid_cell> cells(static_cast<size_t>(layout.columns) * layout.rows);
  for (int i = 0; i < count; ++i) {
    const tts_card &card = cards[first + i];
    cells[i] = cell_of(backs ? card.back : card.front);
  }
  if (!back_hidden) cells.back() = hidden.page >= 0 ? hidden : cell_of(cards[first].back);
  return cells;
}

uint64_t fnv1a(const std::vector<uint8_t> &bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// True when the cards' backs are not all the same picture, compared at the
// size of a sheet's cell.
bool backs_differ(const std::string &pdf, int jobs, const std::vector<tts_card> &cards,
                  const tq_grid_layout &layout, bool *failed) {
  std::vector<uint64_t> hashes(cards.size(), 0);
  auto hash_back = [&](const tq_card_pdf &pages, size_t i, tq_picture_error *error) {
    const tq_card_face *back = cards[i].back;
    tq_raster raster;
    if (!pages.render(back->page,
                      pages.fit_area(back->page, back->bleed, layout.cell_width, layout.cell_height), 0,
                      &raster)) {
      error->page = back->page;
      return false;
    }
    hashes[i] = fnv1a(raster.pixels);
    return true;
  };
  *failed = !tq_render_in_parallel(pdf, jobs, cards.size(), kOpWriteTts, hash_back);
  return std::adjacent_find(hashes.begin(), hashes.end(), std::not_equal_to<>()) != hashes.end();
}

// `text` with every byte but unreserved ones and "/" written as %XX.
std::string url_escaped(const std::string &text) {
  std::string escaped;
  for (unsigned char c : text) {
    if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  return escaped;
}

// Where deck.json says its sheets are: under --tts-url, or file URLs to the
// folder where the sheets end up.
std::string sheet_url(const tq_picture_options &options, const std::string &file) {
  if (options.tts_url) {
    std::string base = options.tts_url;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + file;
  }
  std::string folder = options.tts_dir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  char *parent = realpath(tq_parent_folder(folder).c_str(), nullptr);
  std::string absolute = std::string(parent ? parent : ".") + "/" + folder.substr(folder.rfind('/') + 1);
  free(parent);
  return "file://" + url_escaped(absolute + "/" + file);
}

json transform() {
  return {{"posX", 0},   {"posY", 1},   {"posZ", 0},   {"rotX", 0},  {"rotY", 180},
          {"rotZ", 180}, {"scaleX", 1}, {"scaleY", 1}, {"scaleZ", 1}};
}

// The saved object: one custom deck holding every card in deck order, each
// sheet its own CustomDeck entry, keyed from 1.
json saved_object(const std::vector<tts_card> &cards, const json &custom_decks, const std::string &nickname,
                  int per_sheet) {
  json deck_ids = json::array(), contained = json::array();
  for (size_t i = 0; i < cards.size(); ++i) {
    int key = static_cast<int>(i / per_sheet) + 1;
    int card_id = key * 100 + static_cast<int>(i % per_sheet);
    std::string key_text = std::to_string(key);
    deck_ids.push_back(card_id);
    contained.push_back({{"Name", "Card"},
                         {"Transform", transform()},
                         {"Nickname", cards[i].front->name},
                         {"Description", ""},
                         {"CardID", card_id},
                         {"Hands", true},
                         {"SidewaysCard", false},
                         {"CustomDeck", {{key_text, custom_decks[key_text]}}}});
  }
  json deck = {{"Name", "DeckCustom"},
               {"Transform", transform()},
               {"Nickname", nickname},
               {"Description", ""},
               {"ColorDiffuse", {{"r", 0.713235259}, {"g", 0.713235259}, {"b", 0.713235259}}},
               {"Locked", false},
               {"Grid", true},
               {"Snap", true},
               {"Autoraise", true},
               {"Sticky", true},
               {"Tooltip", true},
               {"Hands", false},
               {"SidewaysCard", false},
               {"HideWhenFaceDown", true},
               {"DeckIDs", deck_ids},
               {"CustomDeck", custom_decks},
               {"ContainedObjects", contained}};
  return {{"SaveName", ""},
          {"GameMode", ""},
          {"Gravity", 0.5},
          {"PlayArea", 0.5},
          {"Date", ""},
          {"Table", ""},
          {"Sky", ""},
          {"Note", ""},
          {"Rules", ""},
          {"XmlUI", ""},
          {"LuaScript", ""},
          {"LuaScriptState", ""},
          {"ObjectStates", json::array({deck})}};
}

bool write_text(const std::string &path, const std::string &text) {
  FILE *file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  return fclose(file) == 0 && written;
}

std::vector<tts_card> pair_faces(const std::vector<tq_card_face> &faces) {
  std::map<std::pair<int, int64_t>, const tq_card_face *> backs;
  for (const tq_card_face &face : faces)
    if (face.back) backs[{face.deck, face.card}] = &face;
  std::vector<tts_card> cards;
  for (const tq_card_face &face : faces) {
    if (face.back) continue;
    auto back = backs.find({face.deck, face.card});
    cards.push_back({&face, back == backs.end() ? nullptr : back->second});
  }
  return cards;
}

}  // namespace

bool tq_write_tts(const std::string &pdf, const std::vector<tq_card_face> &faces,
                  const tq_picture_options &options, int64_t hidden_card_page) {
  std::vector<tts_card> cards = pair_faces(faces);
  tq_picture_folder folder;
  if (cards.empty() || !folder.prepare(options.tts_dir)) return false;
  bool with_backs =
      std::all_of(cards.begin(), cards.end(), [](const tts_card &c) { return c.back != nullptr; });
  if (!with_backs)
    for (tts_card &card : cards) card.back = nullptr;
  const bool back_hidden = options.tts_back_hidden;
  // The hidden card's page has the bleed of the first deck, as the first card.
  const tq_grid_cell hidden = hidden_card_page >= 0
                                  ? tq_grid_cell{static_cast<int>(hidden_card_page), cards[0].front->bleed}
                                  : tq_grid_cell{};
  const int per_sheet = cards_per_sheet(back_hidden);
  tq_grid_layout largest = sheet_layout(cells_of(std::min<int>(cards.size(), per_sheet), back_hidden),
                                        *cards[0].front, options.dpi);
  bool failed = false;
  bool unique_backs = with_backs && backs_differ(pdf, options.jobs, cards, largest, &failed);
  if (!failed && !unique_backs) {
    tq_grid_layout one = largest;
    one.columns = one.rows = 1;
    memcpy(one.background, kPlainBack, 3);
    failed = !tq_write_grid_sheet(pdf, options.jobs, one, {cell_of(cards[0].back)},
                                  folder.path_of("back.png"), kOpWriteTts);
  }
  json custom_decks = json::object();
  for (size_t first = 0, key = 1; !failed && first < cards.size(); first += per_sheet, ++key) {
    int count = static_cast<int>(std::min<size_t>(per_sheet, cards.size() - first));
    tq_grid_layout layout = sheet_layout(cells_of(count, back_hidden), *cards[first].front, options.dpi);
    std::string face_file = "sheet-" + std::to_string(key) + ".png";
    std::string back_file = unique_backs ? "backs-" + std::to_string(key) + ".png" : "back.png";
    failed = !tq_write_grid_sheet(pdf, options.jobs, layout,
                                  sheet_cells(cards, first, count, layout, false, back_hidden, hidden),
                                  folder.path_of(face_file), kOpWriteTts) ||
             (unique_backs && !tq_write_grid_sheet(
                                  pdf, options.jobs, layout,
                                  sheet_cells(cards, first, count, layout, true, back_hidden, tq_grid_cell{}),
                                  folder.path_of(back_file), kOpWriteTts));
    custom_decks[std::to_string(key)] = {{"FaceURL", sheet_url(options, face_file)},
                                         {"BackURL", sheet_url(options, back_file)},
                                         {"NumWidth", layout.columns},
                                         {"NumHeight", layout.rows},
                                         {"BackIsHidden", back_hidden},
                                         {"UniqueBack", unique_backs},
                                         {"Type", 0}};
  }
  std::string nickname = options.tts_dir;
  while (nickname.size() > 1 && nickname.back() == '/') nickname.pop_back();
  nickname = nickname.substr(nickname.rfind('/') + 1);
  if (!failed && !write_text(folder.path_of("deck.json"),
                             saved_object(cards, custom_decks, nickname, per_sheet).dump(2) + "\n")) {
    YLOG_SAY(kOpWriteTts, kMsgCannotWriteSavedObject, strerror(errno));
    failed = true;
  }
  if (failed || !folder.commit()) {
    YLOG_SAY(kOpWriteTts, kMsgPicturesFailed, options.tts_dir);
    return false;
  }
  return true;
}
