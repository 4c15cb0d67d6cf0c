// Naming the pictures of card faces from a pattern of variables and data
// columns, each name made safe and unique.
#include "card_faces.h"

#include <cmath>
#include <cstring>

#include "expr/expr.h"
#include "raster_messages.h"

// Turns each face reported during drawing into a record of its page, size and unique picture name.
// A collector hooked in through listen must stay at its address until the drawing ends, since the
// listener holds a pointer to it. For each face, face_drawn expands the pattern, cleans the result
// into a file name and only then makes it unique, so that names which cleaning made equal still
// end up apart. Missing variables and renamed faces are gathered on the way and logged by report.
#define YLOG_MODULE_NAME "raster"

namespace {

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string whole_number_text(double number) {
  return std::to_string(static_cast<long long>(number));
}

// The text of a variable as a file name shows it: whole numbers without
// decimals.
std::string value_text(const tq_main *main, const tq_expr_value &value) {
  switch (value.kind) {
    case TQ_EXPR_SCALAR:
      // The 1e15 bound keeps the cast within long long: 3.0 gives "3", while 2.5 and larger values
      // go through tq_expr_number_text.
      if (std::isfinite(value.scalar) && value.scalar == std::trunc(value.scalar) &&
          std::fabs(value.scalar) < 1e15)
        return whole_number_text(value.scalar);
      return tq_expr_number_text(main, value.scalar);
    case TQ_EXPR_MEASURE:
      return tq_expr_number_text(main, value.measure.value) + tq_expr_unit_name(value.measure.unit);
    case TQ_EXPR_STRING:
      return value.string;
    case TQ_EXPR_COLOR:
      return tq_expr_color_text(value.color);
    default:
      return tq_expr_number_text(main, value.element.width.value) + "x" +
             tq_expr_number_text(main, value.element.height.value);
  }
}

// The name after a "$" at `at`: "${Any name}" or a run of letters, digits
// and "_". Sets `*end` past it; empty when there is none.
std::string_view variable_name(std::string_view pattern, size_t at, size_t *end) {
  if (at < pattern.size() && pattern[at] == '{') {
    size_t close = pattern.find('}', at);
    // An unclosed "${" gives an empty name, as does a "$" before any other character; the caller
    // then copies the "$" as plain text and ignores *end.
    if (close == std::string_view::npos) return {};
    *end = close + 1;
    return pattern.substr(at + 1, close - at - 1);
  }
  size_t stop = at;
  while (stop < pattern.size() && is_name_char(pattern[stop])) ++stop;
  *end = stop;
  return pattern.substr(at, stop - at);
}

}  // namespace

std::string tq_safe_file_name(std::string_view name) {
  std::string safe;
  for (char c : name) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as control characters
    // where char is signed.
    bool unsafe = static_cast<unsigned char>(c) < 0x20 || c == 0x7f || strchr("/\\:*?\"<>|", c) != nullptr;
    safe += unsafe ? '_' : c;
  }
  if (safe.empty()) safe = "card";
  if (safe[0] == '.') safe[0] = '_';
  // Room for "-NN.png" and a temporary suffix within the usual 255 bytes.
  if (safe.size() > 200) safe.resize(200);
  return safe;
}

std::string tq_picture_name(const tq_main *main, std::string_view pattern, int deck, int64_t card, bool back,
                            std::set<std::string> *unknown) {
  std::string name;
  bool has_face = false;
  for (size_t i = 0; i < pattern.size();) {
    size_t end = i + 1;
    std::string_view variable = pattern[i] == '$' ? variable_name(pattern, i + 1, &end) : std::string_view();
    if (variable.empty()) {
      name += pattern[i++];
      continue;
    }
    // The face's own names are tried first, so a data column called FACE is never looked up.
    // Without braces the longest run counts: "$CARD_INDEX_x" asks for CARD_INDEX_x,
    // "${CARD_INDEX}_x" for CARD_INDEX.
    if (variable == "DECK_INDEX") {
      name += std::to_string(deck);
    } else if (variable == "CARD_INDEX") {
      name += std::to_string(card);
    } else if (variable == "FACE") {
      name += back ? "back" : "front";
      has_face = true;
    } else if (const tq_expr_value *value = tq_expr_find_var(main, variable.data(), variable.size())) {
      name += value_text(main, *value);
    } else {
      unknown->insert(std::string(variable));
      name.append(pattern.substr(i, end - i));
    }
    i = end;
  }
  if (back && !has_face) name += "-back";
  return tq_safe_file_name(name);
}

void tq_face_collector::listen(tq_progress_listener *listener) {
  listener->face_drawn = face_drawn;
  listener->face_context = this;
}

// The first use keeps its name. A second "a" tries "a-2", then "a-3" if that is taken, and the
// raised count lets the next search start further on. The new name is recorded too, so a later
// face named "a-2" becomes "a-2-2".
std::string tq_face_collector::unique(const std::string &name) {
  int &uses = uses_[name];
  if (++uses == 1) return name;
  std::string other;
  do {
    other = name + "-" + std::to_string(uses);
  } while (uses_.count(other) != 0 && ++uses);
  uses_[other] = 1;
  renamed_.emplace_back(name, other);
  return other;
}

void tq_face_collector::face_drawn(tq_main *main, const tq_deck *deck, int64_t card, bool back,
                                   void *context) {
  auto *self = static_cast<tq_face_collector *>(context);
  if (deck != self->deck_) {
    self->deck_ = deck;
    for (size_t i = 0; i < main->decks.size(); ++i)
      if (main->decks[i].get() == deck) self->deck_index_ = static_cast<int>(i + 1);
  }
  std::string name =
      tq_picture_name(main, self->pattern_, self->deck_index_, card + 1, back, &self->unknown_);
  // The progress position counts pages from 1, the face record from 0.
  int page = static_cast<int>(main->progress->position.page) - 1;
  const tq_deck_layout &layout = deck->layout;
  self->faces_.push_back({self->deck_index_, card + 1, back, page, layout.page_width, layout.page_height,
                          layout.bleed, self->unique(name)});
}

void tq_face_collector::report() const {
  for (const std::string &variable : unknown_)
    YLOG_SAY(kOpNamePictures, kMsgUnknownNameVariable, variable.c_str());
  for (const auto &[name, other] : renamed_)
    YLOG_SAY(kOpNamePictures, kMsgDuplicateName, name.c_str(), other.c_str());
}
