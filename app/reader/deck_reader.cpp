// Reading one `deck` element into a deck record: its paper, margins, card
// size, gaps and bleed (lengths read as written or as expressions), the
// hidden ditch, the marks and the card nodes.
#include "deck_reader.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "conf_query.h"
#include "expr/expr.h"
#include "model/model.h"
#include "reader_messages.h"
#include "ymalloc.h"

#define YLOG_MODULE_NAME "conf"

namespace {

constexpr const char *kDefaultMargin = "15mm";

void set_paper_size(tq_measure *width, tq_measure *height, const char *name) {
  int code = tq_get_paper(name);
  *width = tq_paper_width(code);
  *height = tq_paper_height(code);
}

// A size given by paper name: its table size, turned when landscape is set.
void read_named_size(ydom_node_t *element, const char *type, tq_measure *width, tq_measure *height) {
  set_paper_size(width, height, type);
  char *landscape = tq_node_attribute(element, "landscape");
  if (tq_flag_is_set(landscape)) std::swap(*width, *height);
  free(landscape);
}

// Evaluates an attribute as an expression; true only when it gives a length.
bool eval_measure(tq_main *main, ydom_node_t *element, const char *name, tq_measure *out) {
  tq_attribute value(main, element, name, main->default_unit);
  if (!value.is(TQ_EXPR_MEASURE)) return false;
  *out = value.value().measure;
  return true;
}

// Reads a length attribute with the default unit. A text the plain reading
// takes whole ("63", "2.5mm", "1e2", "inf") is read as it always was, bit
// for bit and whatever its value; any other text is an expression ("63mm +
// 2mm", "$GAP"), which must give a finite length or is warned about with its
// line. False when the attribute is absent or its expression fails, `*out`
// then unchanged.
bool read_length(tq_main *main, ydom_node_t *element, const char *name, tq_measure *out) {
  tq_attribute_text text(element, name);
  if (!text.get()) return false;
  if (!tq_measure_is_plain(text.get())) return tq_conf_length(main, element, name, false, out);
  *out = tq_measure_parse(text.get(), main->default_unit);
  return true;
}

void read_paper_size(tq_main *main, tq_deck *deck, ydom_node_t *paper) {
  char *type = tq_node_attribute(paper, "type");
  if (type && strcasecmp(type, "card") == 0) {
    // One card per page: the page size follows from the card size later.
    deck->per_card = true;
    set_paper_size(&deck->paper_width, &deck->paper_height, "a4");
  } else if (type) {
    read_named_size(paper, type, &deck->paper_width, &deck->paper_height);
  } else if (!eval_measure(main, paper, "width", &deck->paper_width) ||
             !eval_measure(main, paper, "height", &deck->paper_height)) {
    YLOG_SAY(kOpReadConf, kMsgNoValidPaperSize);
    set_paper_size(&deck->paper_width, &deck->paper_height, "a4");
  }
  free(type);
}

void read_margins(tq_main *main, tq_deck *deck, ydom_node_t *paper) {
  if (!read_length(main, paper, "margin", &deck->margin_width))
    deck->margin_width = tq_measure_parse(kDefaultMargin, main->default_unit);
  deck->margin_height = deck->margin_width;
  eval_measure(main, paper, "margin-width", &deck->margin_width);
  eval_measure(main, paper, "margin-height", &deck->margin_height);
}

// `align="center"` centres the grid of cards on the sheet; the default
// starts it at the bottom-left margin corner.
void read_alignment(tq_deck *deck, ydom_node_t *paper) {
  tq_attribute_text align(paper, "align");
  if (!align.get()) return;
  if (strcasecmp(align.get(), "center") == 0 || strcasecmp(align.get(), "centre") == 0)
    deck->centred = true;
  else if (strcasecmp(align.get(), "margin") != 0)
    YLOG_SAY(kOpReadConf, kMsgExpressionError, "align", tq_location_text(paper).c_str());
}

void read_paper(tq_main *main, tq_deck *deck, ydom_node_t *element) {
  ydom_node_t *paper = tq_conf_first(element, "paper");
  if (!paper) {
    YLOG_SAY(kOpReadConf, kMsgNoPaperSize);
    set_paper_size(&deck->paper_width, &deck->paper_height, "a4");
    deck->margin_width = tq_measure_parse(kDefaultMargin, main->default_unit);
    deck->margin_height = deck->margin_width;
    return;
  }
  read_paper_size(main, deck, paper);
  read_margins(main, deck, paper);
  read_alignment(deck, paper);
}

void read_hidden_ditch(tq_deck *deck, ydom_node_t *element) {
  ydom_node_t *ditch = tq_conf_first(element, "hidden-ditch");
  if (!ditch) return;
  deck->hidden_even = tq_node_optional_attribute(ditch, "even");
  deck->hidden_odd = tq_node_optional_attribute(ditch, "odd");
}

// A print service's preset gives the trim size and the bleed; a `bleed`
// attribute read later still replaces the bleed. False without a known
// preset.
bool read_card_preset(tq_deck *deck, ydom_node_t *cardsize) {
  tq_owned_text name(tq_node_attribute(cardsize, "preset"));
  if (!name) return false;
  const tq_card_preset *preset = tq_find_card_preset(name.get());
  if (!preset) {
    YLOG_SAY(kOpReadConf, kMsgUnknownCardPreset, name.get(), tq_location_text(cardsize).c_str());
    return false;
  }
  deck->card_width = preset->width;
  deck->card_height = preset->height;
  deck->bleed = preset->bleed;
  return true;
}

void read_card_size(tq_main *main, tq_deck *deck, ydom_node_t *cardsize) {
  if (read_card_preset(deck, cardsize)) return;
  char *type = tq_node_attribute(cardsize, "type");
  if (type) {
    read_named_size(cardsize, type, &deck->card_width, &deck->card_height);
  } else if (!read_length(main, cardsize, "width", &deck->card_width) ||
             !read_length(main, cardsize, "height", &deck->card_height)) {
    YLOG_SAY(kOpReadConf, kMsgNoValidCardSize);
    set_paper_size(&deck->card_width, &deck->card_height, "a6");
  }
  free(type);
}

// Gaps stay 0 points unless `space` or both `space-width` and `space-height`
// give a length; a `space` that gives none leaves them so.
void read_spaces(tq_main *main, tq_deck *deck, ydom_node_t *cardsize) {
  if (tq_node_has_attribute(cardsize, "space")) {
    if (read_length(main, cardsize, "space", &deck->space_width)) deck->space_height = deck->space_width;
    return;
  }
  tq_measure width, height;
  if (read_length(main, cardsize, "space-width", &width) &&
      read_length(main, cardsize, "space-height", &height)) {
    deck->space_width = width;
    deck->space_height = height;
  }
}

// A negative or endless bleed is refused and the card has none.
void read_bleed(tq_main *main, tq_deck *deck, ydom_node_t *cardsize) {
  if (!read_length(main, cardsize, "bleed", &deck->bleed)) return;
  if (std::isfinite(deck->bleed.value) && deck->bleed.value >= 0) return;
  if (deck->bleed.value < 0)
    YLOG_SAY(kOpReadConf, kMsgNegativeBleed, tq_location_text(cardsize).c_str());
  else
    YLOG_SAY(kOpReadConf, kMsgExpressionError, "bleed", tq_location_text(cardsize).c_str());
  deck->bleed = tq_measure{};
}

// The corner radius of the cut outline; a negative or endless one is refused.
void read_radius(tq_main *main, tq_deck *deck, ydom_node_t *cardsize) {
  if (!read_length(main, cardsize, "radius", &deck->radius)) return;
  if (std::isfinite(deck->radius.value) && deck->radius.value >= 0) return;
  YLOG_SAY(kOpReadConf, kMsgExpressionError, "radius", tq_location_text(cardsize).c_str());
  deck->radius = tq_measure{};
}

// The print-shop check's safe distance from the trim; a negative or endless
// one is refused and the default kept.
void read_safe_distance(tq_main *main, tq_deck *deck, ydom_node_t *cardsize) {
  tq_measure safe;
  if (!read_length(main, cardsize, "safe", &safe)) return;
  if (std::isfinite(safe.value) && safe.value >= 0)
    deck->safe = safe;
  else
    YLOG_SAY(kOpReadConf, kMsgExpressionError, "safe", tq_location_text(cardsize).c_str());
}

void read_cardsize(tq_main *main, tq_deck *deck, ydom_node_t *element) {
  ydom_node_t *cardsize = tq_conf_first(element, "cardsize");
  if (!cardsize) {
    YLOG_SAY(kOpReadConf, kMsgNoCardSize);
    set_paper_size(&deck->card_width, &deck->card_height, "a6");
    return;
  }
  read_card_size(main, deck, cardsize);
  read_spaces(main, deck, cardsize);
  read_bleed(main, deck, cardsize);
  read_radius(main, deck, cardsize);
  read_safe_distance(main, deck, cardsize);
}

void read_mark_style(tq_deck *deck, ydom_node_t *marks) {
  static const struct {
    const char *name;
    int32_t style;
  } kStyles[] = {{"margin", TQ_MARKS_MARGIN},
                 {"corners", TQ_MARKS_CORNERS},
                 {"none", TQ_MARKS_NONE},
                 {"silhouette", TQ_MARKS_SILHOUETTE},
                 {"cricut", TQ_MARKS_CRICUT}};
  char *style = tq_node_attribute(marks, "style");
  if (!style) return;
  bool known = false;
  for (const auto &s : kStyles) {
    if (strcasecmp(style, s.name) != 0) continue;
    deck->marks.style = s.style;
    known = true;
  }
  if (!known) YLOG_SAY(kOpReadConf, kMsgExpressionError, "style", tq_location_text(marks).c_str());
  free(style);
}

// How many registration marks a Silhouette reads: 3, or 4 for the Cameo 5's
// variant with a mark at every corner.
void read_mark_count(tq_deck *deck, ydom_node_t *marks) {
  tq_attribute_text count(marks, "marks");
  if (!count.get()) return;
  if (strcmp(count.get(), "4") == 0 || strcmp(count.get(), "3") == 0)
    deck->marks.four_marks = count.get()[0] == '4';
  else
    YLOG_SAY(kOpReadConf, kMsgExpressionError, "marks", tq_location_text(marks).c_str());
}

// The `marks` element: style, sizes and colour of the cut marks, and whether
// back pages carry them. Each bad value keeps its default.
void read_marks(tq_main *main, tq_deck *deck, ydom_node_t *element) {
  ydom_node_t *marks = tq_conf_first(element, "marks");
  if (!marks) return;
  tq_marks *m = &deck->marks;
  read_mark_style(deck, marks);
  m->has_length = tq_conf_length(main, marks, "length", true, &m->length);
  m->has_distance = tq_conf_length(main, marks, "distance", true, &m->distance);
  m->has_width = tq_conf_length(main, marks, "width", true, &m->width);
  double rgb[3];
  if ((m->has_color = tq_conf_color(main, marks, "color", rgb)))
    m->red = rgb[0], m->green = rgb[1], m->blue = rgb[2];
  char *backs = tq_node_attribute(marks, "backs");
  m->skip_backs = backs && (strcasecmp(backs, "no") == 0 || strcasecmp(backs, "false") == 0);
  free(backs);
  read_mark_count(deck, marks);
}

// The `card` and `cards` nodes, in document order. A `cards` node stands
// for its data rows until tq_expand_data_cards.
std::vector<ydom_node_t *> read_cards(ydom_node_t *element) {
  std::vector<ydom_node_t *> cards;
  for (ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child)) {
    bool is_card = tq_conf_is_named(child, "card") || tq_conf_is_named(child, "cards");
    if (is_card) cards.push_back(child);
  }
  return cards;
}

}  // namespace

bool tq_is_deck_card(const ydom_node_t *element) {
  if (!tq_conf_is_named(element, "card") || !tq_conf_is_named(ydom_node_parent(element), "deck"))
    return false;
  const ydom_node_t *root = ydom_node_parent(ydom_node_parent(element));
  return ydom_node_is_element(root) && ydom_node_is_document(ydom_node_parent(root));
}

std::unique_ptr<tq_deck> tq_read_deck(tq_main *main, ydom_node_t *element) {
  auto deck = std::make_unique<tq_deck>();
  deck->place = tq_location_of(element);
  deck->cards = read_cards(element);
  read_paper(main, deck.get(), element);
  read_hidden_ditch(deck.get(), element);
  read_cardsize(main, deck.get(), element);
  read_marks(main, deck.get(), element);
  tq_owned_text lang(tq_node_attribute(element, "lang"));
  if (lang) deck->lang = lang.get();
  return deck;
}
